<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>MainWindow</name>
    <message>
        <source>IDS_FILE</source>
        <extracomment>Menu</extracomment>
        <translation>文件</translation>
    </message>
    <message>
        <source>IDS_SAVE</source>
        <extracomment>File menu item</extracomment>
        <translation>保存</translation>
    </message>
    <message>
        <source>IDS_IMPORT</source>
        <extracomment>File menu item</extracomment>
        <translation>添加照片</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <extracomment>File menu item</extracomment>
        <translation>退出</translation>
    </message>
    <message>
        <source>IDS_VIEW</source>
        <extracomment>Menu</extracomment>
        <translation>视图</translation>
    </message>
    <message>
        <source>IDS_MENU_ACTUALSIZE</source>
        <extracomment>View menu item: show the picture at 100 %</extracomment>
        <translation>实际大小</translation>
    </message>
    <message>
        <source>IDS_MENU_FITIN</source>
        <extracomment>View menu item: fit the whole picture into the window</extracomment>
        <translation>适合窗口</translation>
    </message>
    <message>
        <source>IDS_MENU_ZOOMIN</source>
        <extracomment>View menu item</extracomment>
        <translation>放大</translation>
    </message>
    <message>
        <source>IDS_MENU_ZOOMOUT</source>
        <extracomment>View menu item</extracomment>
        <translation>缩小</translation>
    </message>
    <message>
        <source>IDS_HELP</source>
        <extracomment>Menu</extracomment>
        <translation>帮助</translation>
    </message>
    <message>
        <source>IDS_MENU_ONLINE_HELP</source>
        <extracomment>Help menu item: opens the user guide on the web site</extracomment>
        <translation>在线帮助</translation>
    </message>
    <message>
        <source>IDS_MENU_FAQ</source>
        <extracomment>Help menu item</extracomment>
        <translation>常见问题</translation>
    </message>
    <message>
        <source>IDS_MENU_CCS</source>
        <extracomment>Help menu item</extracomment>
        <translation>联系客服</translation>
    </message>
    <message>
        <source>IDS_ABOUT</source>
        <extracomment>Help menu item: opens the about box</extracomment>
        <translation>关于</translation>
    </message>
    <message>
        <source>IDS_SAVE_PROMPT</source>
        <extracomment>Asked before closing an unsaved picture</extracomment>
        <translation>如果不保存，您所做的更改将会丢失。</translation>
    </message>
    <message>
        <source>IDS_CANCEL</source>
        <extracomment>Button</extracomment>
        <translation>取消</translation>
    </message>
    <message>
        <source>IDS_DONT_SAVE</source>
        <extracomment>Button</extracomment>
        <translation>不保存</translation>
    </message>
    <message>
        <source>IDS_SAME_SIZE</source>
        <extracomment>Merge error</extracomment>
        <translation>抱歉，组中每张照片的分辨率必须相同。</translation>
    </message>
    <message>
        <source>IDS_NO_COMMON_AREA</source>
        <extracomment>Merge error</extracomment>
        <translation>抱歉，无法对齐这些照片：将它们相互重叠后没有共同的区域。</translation>
    </message>
    <message>
        <source>IDS_READ_FAILED</source>
        <extracomment>Merge error</extracomment>
        <translation>无法打开所选图像。该图像已损坏或不受支持。</translation>
    </message>
    <message>
        <source>IDS_NOT_ENOUGH_MEMORY</source>
        <extracomment>Merge error: the photo set needs more memory than the computer has free</extracomment>
        <translation>内存不足，无法合并这些照片。请使用更少或更小的照片，或关闭其他程序。</translation>
    </message>
    <message>
        <source>IDS_ERROR</source>
        <extracomment>Merge error</extracomment>
        <translation>无法创建 HDR 图像。</translation>
    </message>
    <message>
        <source>Ctrl+0</source>
        <extracomment>Shortcut text: leave the translation empty so that the key itself is used</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IDS_ABOUT_NOTICE</source>
        <extracomment>About box: one HTML paragraph; keep the tags, the company and the library names</extracomment>
        <translation>&lt;p&gt;版权所有 © 2026 Tellvox。保留所有权利。本程序依据各自的许可证使用 Qt、OpenCV、LibRaw 和 libyuv。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_READING</source>
        <extracomment>Waiting dialog: stage, %1 photo number, %2 photos</extracomment>
        <translation>正在读取第 %1 张照片，共 %2 张</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_ALIGNING</source>
        <extracomment>Waiting dialog: stage</extracomment>
        <translation>正在对齐</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_CALIBRATING</source>
        <extracomment>Waiting dialog: stage</extracomment>
        <translation>正在校准</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_MERGING</source>
        <extracomment>Waiting dialog: stage</extracomment>
        <translation>正在合并</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_TONEMAPPING</source>
        <extracomment>Waiting dialog: stage</extracomment>
        <translation>正在色调映射</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_PERCENT</source>
        <extracomment>Waiting dialog: %1 the stage, %2 how far the merge has come, in percent</extracomment>
        <translation>%1（%2%）</translation>
    </message>
    <message>
        <source>IDS_CANCELLING</source>
        <extracomment>Waiting dialog: after Cancel</extracomment>
        <translation>正在取消…</translation>
    </message>
</context>
<context>
    <name>IQAdjustingFrame</name>
    <message>
        <source>IDS_ART_EFFECT</source>
        <extracomment>HDR effect style</extracomment>
        <translation>概念艺术</translation>
    </message>
    <message>
        <source>IDS_BRIGHTNESS</source>
        <extracomment>Slider label</extracomment>
        <translation>亮度</translation>
    </message>
    <message>
        <source>IDS_BW_EFFECT</source>
        <extracomment>HDR effect style</extracomment>
        <translation>黑白</translation>
    </message>
    <message>
        <source>IDS_CANCEL</source>
        <extracomment>Button</extracomment>
        <translation>取消</translation>
    </message>
    <message>
        <source>IDS_CLASSIC</source>
        <extracomment>HDR effect style</extracomment>
        <translation>经典</translation>
    </message>
    <message>
        <source>IDS_COLOR_FILTER</source>
        <extracomment>Label of the filter colour button</extracomment>
        <translation>颜色滤镜</translation>
    </message>
    <message>
        <source>IDS_COLOR_OPACITY</source>
        <extracomment>Slider label: strength of the colour filter</extracomment>
        <translation>颜色不透明度</translation>
    </message>
    <message>
        <source>IDS_CONTRAST</source>
        <extracomment>Slider label</extracomment>
        <translation>对比度</translation>
    </message>
    <message>
        <source>IDS_DONT_SAVE</source>
        <extracomment>Button</extracomment>
        <translation>不保存</translation>
    </message>
    <message>
        <source>IDS_EFFECT</source>
        <extracomment>Heading of the three styles</extracomment>
        <translation>HDR 效果</translation>
    </message>
    <message>
        <source>IDS_OK</source>
        <extracomment>Button</extracomment>
        <translation>确定</translation>
    </message>
    <message>
        <source>IDS_RESTORE</source>
        <extracomment>Button: sets every control back to its default</extracomment>
        <translation>还原</translation>
    </message>
    <message>
        <source>IDS_SATURATION</source>
        <extracomment>Slider label</extracomment>
        <translation>饱和度</translation>
    </message>
    <message>
        <source>IDS_SAVE</source>
        <extracomment>Button: saves the picture under a name chosen in the file dialog</extracomment>
        <translation>另存为</translation>
    </message>
    <message>
        <source>IDS_SAVE_PROMPT</source>
        <extracomment>Asked before leaving an unsaved picture</extracomment>
        <translation>如果不保存，您所做的更改将会丢失。</translation>
    </message>
    <message>
        <source>IDS_STARTOVER</source>
        <extracomment>Button: back to the photo set</extracomment>
        <translation>重新开始</translation>
    </message>
    <message>
        <source>IDS_VIGNETTING</source>
        <extracomment>Slider label</extracomment>
        <translation>暗角</translation>
    </message>
    <message>
        <source>IDS_SAVING</source>
        <extracomment>Waiting dialog while saving</extracomment>
        <translation>正在保存</translation>
    </message>
    <message>
        <source>IDS_REPLACE</source>
        <extracomment>Button</extracomment>
        <translation>替换</translation>
    </message>
    <message>
        <source>IDS_REPLACE_PHOTO_PROMPT</source>
        <extracomment>Question; %1 file name</extracomment>
        <translation>“%1”是生成此图片的照片之一。要用此图片替换该照片吗？</translation>
    </message>
    <message>
        <source>IDS_TONE_MAPPING</source>
        <extracomment>Heading of the controls that turn the merged light into a picture</extracomment>
        <translation>色调映射</translation>
    </message>
    <message>
        <source>IDS_TONE_RESET</source>
        <extracomment>Button: sets the tone-mapping controls back to the chosen operator's defaults</extracomment>
        <translation>重置</translation>
    </message>
    <message>
        <source>IDS_TM_OPERATOR_REINHARD</source>
        <extracomment>Tone-mapping operator: Reinhard's global, photoreceptor-like compression</extracomment>
        <translation>Reinhard（全局）</translation>
    </message>
    <message>
        <source>IDS_TM_OPERATOR_LOCAL</source>
        <extracomment>Tone-mapping operator: compresses the large-scale light and keeps the local detail</extracomment>
        <translation>局部对比度</translation>
    </message>
    <message>
        <source>IDS_TM_OPERATOR_DRAGO</source>
        <extracomment>Tone-mapping operator: Drago's adaptive logarithmic mapping</extracomment>
        <translation>Drago（对数）</translation>
    </message>
    <message>
        <source>IDS_TM_GAMMA</source>
        <extracomment>Tone-mapping slider: the gamma of the display curve</extracomment>
        <translation>伽马</translation>
    </message>
    <message>
        <source>IDS_TM_INTENSITY</source>
        <extracomment>Tone-mapping slider: overall brightness, in stops</extracomment>
        <translation>强度</translation>
    </message>
    <message>
        <source>IDS_TM_LIGHT_ADAPT</source>
        <extracomment>Tone-mapping slider: how far each pixel adapts to its own light rather than the picture's</extracomment>
        <translation>光线适应</translation>
    </message>
    <message>
        <source>IDS_TM_COLOR_ADAPT</source>
        <extracomment>Tone-mapping slider: how far each colour channel adapts on its own</extracomment>
        <translation>色彩适应</translation>
    </message>
    <message>
        <source>IDS_TM_STRENGTH</source>
        <extracomment>Tone-mapping slider: how strongly the large-scale light is compressed</extracomment>
        <translation>力度</translation>
    </message>
    <message>
        <source>IDS_TM_DETAIL</source>
        <extracomment>Tone-mapping slider: how much of the fine detail is kept or raised</extracomment>
        <translation>细节</translation>
    </message>
    <message>
        <source>IDS_TM_RADIUS</source>
        <extracomment>Tone-mapping slider: the size of the smoothing, in percent of the diagonal</extracomment>
        <translation>半径</translation>
    </message>
    <message>
        <source>IDS_TM_SATURATION</source>
        <extracomment>Tone-mapping slider: colour saturation of the tone-mapped picture</extracomment>
        <translation>饱和度</translation>
    </message>
    <message>
        <source>IDS_TM_BIAS</source>
        <extracomment>Tone-mapping slider: the bias of the logarithmic curve (lower: brighter shadows)</extracomment>
        <translation>偏差</translation>
    </message>
    <message>
        <source>IDS_TM_EXPOSURE</source>
        <extracomment>Tone-mapping slider: exposure before mapping, in stops</extracomment>
        <translation>曝光</translation>
    </message>
    <message>
        <source>IDS_TM_OPERATOR_FUSION</source>
        <extracomment>Tone-mapping operator: blends the aligned photos themselves (exposure fusion), no exposure times needed</extracomment>
        <translation>曝光融合</translation>
    </message>
    <message>
        <source>IDS_TM_CONTRAST</source>
        <extracomment>Tone-mapping slider: how much a photo's local contrast counts when the photos are blended</extracomment>
        <translation>对比度权重</translation>
    </message>
    <message>
        <source>IDS_TM_EXPOSEDNESS</source>
        <extracomment>Tone-mapping slider: how much a pixel's being well exposed counts when the photos are blended</extracomment>
        <translation>曝光权重</translation>
    </message>
    <message>
        <source>IDS_UNDO</source>
        <extracomment>Button: takes back the last change to the look or the tone mapping</extracomment>
        <translation>撤销</translation>
    </message>
    <message>
        <source>IDS_REDO</source>
        <extracomment>Button: makes again the change Undo took back</extracomment>
        <translation>重做</translation>
    </message>
    <message>
        <source>IDS_PRESETS</source>
        <extracomment>Heading of the saved looks</extracomment>
        <translation>预设</translation>
    </message>
    <message>
        <source>IDS_PRESET_CHOOSE</source>
        <extracomment>First entry of the presets list, before one is chosen</extracomment>
        <translation>选择预设…</translation>
    </message>
    <message>
        <source>IDS_PRESET_SAVE</source>
        <extracomment>Button under Presets: keeps the current look and tone mapping under a name</extracomment>
        <translation>保存…</translation>
    </message>
    <message>
        <source>IDS_PRESET_DELETE</source>
        <extracomment>Button under Presets: deletes the preset chosen in the list</extracomment>
        <translation>删除</translation>
    </message>
    <message>
        <source>IDS_PRESET_NAME_PROMPT</source>
        <extracomment>Label of the name field when saving a preset</extracomment>
        <translation>预设名称：</translation>
    </message>
    <message>
        <source>IDS_PRESET_BAD_NAME</source>
        <extracomment>Warning: the name typed for a preset cannot be used</extracomment>
        <translation>预设名称由字母、数字、空格以及 - _ . 组成（最多 64 个字符）。</translation>
    </message>
    <message>
        <source>IDS_PRESET_UNUSABLE</source>
        <extracomment>Warning: %1 is the preset's name, %2 what is wrong with it</extracomment>
        <translation>无法使用预设“%1”：%2</translation>
    </message>
    <message>
        <source>IDS_SHOW_CLIPPING</source>
        <extracomment>Toggle button under the histogram on the adjustment page: marks pure black and pure white pixels on the picture while on (or while J is held)</extracomment>
        <translation>溢出提示 (J)</translation>
    </message>
    <message>
        <source>IDS_SHOW_BEFORE</source>
        <extracomment>Toggle button under the histogram on the adjustment page: shows the picture without its finishing look while on (or while backslash is held)</extracomment>
        <translation>调整前 (\)</translation>
    </message>
    <message>
        <source>IDS_SHOW_BEST_PHOTO</source>
        <extracomment>Toggle button under the histogram on the adjustment page: shows the best-exposed photo of the bracket in place of the picture while on (or while O is held)</extracomment>
        <translation>最佳照片 (O)</translation>
    </message>
    <message>
        <source>IDS_ZOOM_PERCENT</source>
        <extracomment>Beside the zoom slider: the zoom, 100 being actual size</extracomment>
        <translation>%1%</translation>
    </message>
    <message>
        <source>IDS_SAVED_AS</source>
        <extracomment>Bottom bar, for a few seconds after saving: %1 is the file's name</extracomment>
        <translation>已另存为 %1</translation>
    </message>
</context>
<context>
    <name>IQTilesFrame</name>
    <message>
        <source>IDS_ADD_PHOTOS</source>
        <extracomment>Button</extracomment>
        <translation>添加照片</translation>
    </message>
    <message>
        <source>IDS_DAMAGED</source>
        <extracomment>Tile caption under the thumbnail of a photo whose file is cut short or broken</extracomment>
        <translation>已损坏</translation>
    </message>
    <message>
        <source>IDS_NEXT</source>
        <extracomment>Button: starts the merge</extracomment>
        <translation>下一步</translation>
    </message>
    <message>
        <source>IDS_REMOVE_GHOSTS</source>
        <extracomment>Check box beside Next: regions where something moved between the photos come from one photo</extracomment>
        <translation>去除鬼影</translation>
    </message>
    <message>
        <source>IDS_NOTE</source>
        <extracomment>Hint beside the buttons</extracomment>
        <translation>请至少选择 3 张曝光不同的照片。</translation>
    </message>
    <message>
        <source>IDS_REMOVE_PHOTOS</source>
        <extracomment>Button: removes the selected tiles from the page, not the files</extracomment>
        <translation>移除照片</translation>
    </message>
    <message>
        <source>IDS_UNREADABLE</source>
        <extracomment>Tile caption over a photo whose file no picture reader takes (not a picture, or gone)</extracomment>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>IDS_UNREADABLE_PHOTOS</source>
        <extracomment>Warning after Next when selected photos cannot be read; %1 is their file names, one a line</extracomment>
        <translation>无法读取以下照片，因此未进行合并：
%1
请将它们从选择中移除，或替换这些文件。</translation>
    </message>
    <message>
        <source>IDS_SELECTED_TOO_FEW</source>
        <extracomment>Hint beside the buttons with one or two tiles selected; %1 selected tiles, %2 all tiles</extracomment>
        <translation>已选择 %1 / %2 张照片。请至少选择 3 张不同曝光的照片。</translation>
    </message>
    <message>
        <source>IDS_SELECTED</source>
        <extracomment>Hint beside the buttons with three or more tiles selected; %1 selected tiles, %2 all tiles</extracomment>
        <translation>已选择 %1 / %2 张照片。</translation>
    </message>
    <message>
        <source>IDS_SET_EXPOSURE</source>
        <extracomment>Tile context menu: type the photo's exposure time</extracomment>
        <translation>设置曝光时间…</translation>
    </message>
    <message>
        <source>IDS_CLEAR_EXPOSURE</source>
        <extracomment>Tile context menu: forget the typed exposure time, the EXIF time counts again</extracomment>
        <translation>清除曝光时间</translation>
    </message>
    <message>
        <source>IDS_LOAD_EXPOSURE_LIST</source>
        <extracomment>Tile context menu and title of its file dialog: read times from a list of file names and times</extracomment>
        <translation>载入曝光列表…</translation>
    </message>
    <message>
        <source>IDS_EXPOSURE_PROMPT</source>
        <extracomment>Label of the exposure time dialog; %1 is the photo's file name</extracomment>
        <translation>%1 的曝光时间（秒），例如 1/250 或 2：</translation>
    </message>
    <message>
        <source>IDS_BAD_EXPOSURE</source>
        <extracomment>Warning after a typed exposure time that is no time or out of range; %1 is what was typed</extracomment>
        <translation>“%1”不是曝光时间。请输入秒数，如 1/250、0.5 或 2，范围为 1/1000000 至 100000。</translation>
    </message>
    <message>
        <source>IDS_LIST_UNREADABLE</source>
        <extracomment>Warning: the exposure list file cannot be opened; %1 its name, %2 the system's reason</extracomment>
        <translation>无法读取曝光列表 %1：%2</translation>
    </message>
    <message>
        <source>IDS_LIST_BAD_LINE</source>
        <extracomment>Warning: a line of the exposure list is wrong; %1 the list's name, %2 the line number</extracomment>
        <translation>曝光列表 %1 的第 %2 行不是文件名加以秒或 1/N 表示的时间（1/1000000 至 100000 秒）。</translation>
    </message>
    <message>
        <source>IDS_LIST_TWICE</source>
        <extracomment>Warning: the exposure list names one photo on two lines; %1 the list's name, %2 the photo</extracomment>
        <translation>曝光列表 %1 两次列出 %2。</translation>
    </message>
    <message>
        <source>IDS_LIST_MISSING</source>
        <extracomment>Note after loading an exposure list: tiles it gives no time; %1 the list's name, %2 the photos</extracomment>
        <translation>曝光列表 %1 未给出以下照片的时间：%2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Open File</source>
        <extracomment>Title of the open dialog</extracomment>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Save File</source>
        <extracomment>Title of the save dialog</extracomment>
        <translation>保存文件</translation>
    </message>
</context>
<context>
    <name>TellvoxCli</name>
    <message>
        <source>IDS_READ_FAILED</source>
        <extracomment>Command-line tool: merge error, followed by the photo and the reason</extracomment>
        <translation>无法打开所选图像。该图像已损坏或不受支持。</translation>
    </message>
    <message>
        <source>IDS_SAME_SIZE</source>
        <extracomment>Command-line tool: merge error, followed by the photo that differs</extracomment>
        <translation>抱歉，组中每张照片的分辨率必须相同。</translation>
    </message>
    <message>
        <source>IDS_ERROR</source>
        <extracomment>Command-line tool: merge error</extracomment>
        <translation>无法创建 HDR 图像。</translation>
    </message>
    <message>
        <source>IDS_NO_COMMON_AREA</source>
        <extracomment>Command-line tool: merge error</extracomment>
        <translation>抱歉，无法对齐这些照片：将它们相互重叠后没有共同的区域。</translation>
    </message>
    <message>
        <source>IDS_NOT_ENOUGH_MEMORY</source>
        <extracomment>Command-line tool: merge error, followed by the estimate</extracomment>
        <translation>内存不足，无法合并这些照片。请使用更少或更小的照片，或关闭其他程序。</translation>
    </message>
</context>
<context>
    <name>IQFileBrowserFrame</name>
    <message>
        <source>IDS_NO_EXIF_TIME</source>
        <extracomment>Tile: the photo has no exposure time</extracomment>
        <translation>无 EXIF 曝光时间</translation>
    </message>
</context>
<context>
    <name>QHistogramWidget</name>
    <message>
        <source>IDS_HISTOGRAM_TIP</source>
        <extracomment>Tooltip of the histogram on the adjustment page; %1 and %2 are percentages of the picture's pixels</extracomment>
        <translation>所显示图片的直方图；单击可在亮度与红、绿、蓝之间切换。溢出：暗部 %1 %，高光 %2 %。</translation>
    </message>
</context>
</TS>
