<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv" sourcelanguage="en">
<context>
    <name>MainWindow</name>
    <message>
        <source>IDS_FILE</source>
        <extracomment>Menu</extracomment>
        <translation>Arkiv</translation>
    </message>
    <message>
        <source>IDS_SAVE</source>
        <extracomment>File menu item</extracomment>
        <translation>Spara</translation>
    </message>
    <message>
        <source>IDS_IMPORT</source>
        <extracomment>File menu item</extracomment>
        <translation>Lägg till foton</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <extracomment>File menu item</extracomment>
        <translation>Avsluta</translation>
    </message>
    <message>
        <source>IDS_VIEW</source>
        <extracomment>Menu</extracomment>
        <translation>Visa</translation>
    </message>
    <message>
        <source>IDS_MENU_ACTUALSIZE</source>
        <extracomment>View menu item: show the picture at 100 %</extracomment>
        <translation>Verklig storlek</translation>
    </message>
    <message>
        <source>IDS_MENU_FITIN</source>
        <extracomment>View menu item: fit the whole picture into the window</extracomment>
        <translation>Anpassa till fönster</translation>
    </message>
    <message>
        <source>IDS_MENU_ZOOMIN</source>
        <extracomment>View menu item</extracomment>
        <translation>Zooma in</translation>
    </message>
    <message>
        <source>IDS_MENU_ZOOMOUT</source>
        <extracomment>View menu item</extracomment>
        <translation>Zooma ut</translation>
    </message>
    <message>
        <source>IDS_HELP</source>
        <extracomment>Menu</extracomment>
        <translation>Hjälp</translation>
    </message>
    <message>
        <source>IDS_MENU_ONLINE_HELP</source>
        <extracomment>Help menu item: opens the user guide on the web site</extracomment>
        <translation>Onlinehjälp</translation>
    </message>
    <message>
        <source>IDS_MENU_FAQ</source>
        <extracomment>Help menu item</extracomment>
        <translation>Vanliga frågor</translation>
    </message>
    <message>
        <source>IDS_MENU_CCS</source>
        <extracomment>Help menu item</extracomment>
        <translation>Kontakta kundtjänst</translation>
    </message>
    <message>
        <source>IDS_ABOUT</source>
        <extracomment>Help menu item: opens the about box</extracomment>
        <translation>Om</translation>
    </message>
    <message>
        <source>IDS_SAVE_PROMPT</source>
        <extracomment>Asked before closing an unsaved picture</extracomment>
        <translation>Dina ändringar går förlorade om du inte sparar dem.</translation>
    </message>
    <message>
        <source>IDS_CANCEL</source>
        <extracomment>Button</extracomment>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>IDS_DONT_SAVE</source>
        <extracomment>Button</extracomment>
        <translation>Spara inte</translation>
    </message>
    <message>
        <source>IDS_SAME_SIZE</source>
        <extracomment>Merge error</extracomment>
        <translation>Tyvärr måste alla foton i serien ha samma upplösning.</translation>
    </message>
    <message>
        <source>IDS_NO_COMMON_AREA</source>
        <extracomment>Merge error</extracomment>
        <translation>Tyvärr gick det inte att justera fotona: lagda över varandra har de inget gemensamt område.</translation>
    </message>
    <message>
        <source>IDS_READ_FAILED</source>
        <extracomment>Merge error</extracomment>
        <translation>Den valda bilden kan inte öppnas. Den är antingen skadad eller stöds inte.</translation>
    </message>
    <message>
        <source>IDS_NOT_ENOUGH_MEMORY</source>
        <extracomment>Merge error: the photo set needs more memory than the computer has free</extracomment>
        <translation>Det finns inte tillräckligt med minne för att slå samman de här fotona. Använd färre eller mindre foton, eller stäng andra program.</translation>
    </message>
    <message>
        <source>IDS_ERROR</source>
        <extracomment>Merge error</extracomment>
        <translation>Det gick inte att skapa HDR-bilden.</translation>
    </message>
    <message>
        <source>Ctrl+0</source>
        <extracomment>Shortcut text: leave the translation empty so that the key itself is used</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IDS_ABOUT_NOTICE</source>
        <extracomment>About box: one HTML paragraph; keep the tags, the company and the library names</extracomment>
        <translation>&lt;p&gt;Copyright © 2026 Tellvox. Med ensamrätt. Programmet använder Qt, OpenCV, LibRaw och libyuv enligt deras egna licenser.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_READING</source>
        <extracomment>Waiting dialog: stage, %1 photo number, %2 photos</extracomment>
        <translation>Läser foto %1 av %2</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_ALIGNING</source>
        <extracomment>Waiting dialog: stage</extracomment>
        <translation>Justerar</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_CALIBRATING</source>
        <extracomment>Waiting dialog: stage</extracomment>
        <translation>Kalibrerar</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_MERGING</source>
        <extracomment>Waiting dialog: stage</extracomment>
        <translation>Sammanfogar</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_TONEMAPPING</source>
        <extracomment>Waiting dialog: stage</extracomment>
        <translation>Tonmappning</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_PERCENT</source>
        <extracomment>Waiting dialog: %1 the stage, %2 how far the merge has come, in percent</extracomment>
        <translation>%1 – %2 %</translation>
    </message>
    <message>
        <source>IDS_CANCELLING</source>
        <extracomment>Waiting dialog: after Cancel</extracomment>
        <translation>Avbryter…</translation>
    </message>
</context>
<context>
    <name>IQAdjustingFrame</name>
    <message>
        <source>IDS_ART_EFFECT</source>
        <extracomment>HDR effect style</extracomment>
        <translation>Konceptkonst</translation>
    </message>
    <message>
        <source>IDS_BRIGHTNESS</source>
        <extracomment>Slider label</extracomment>
        <translation>Ljusstyrka</translation>
    </message>
    <message>
        <source>IDS_BW_EFFECT</source>
        <extracomment>HDR effect style</extracomment>
        <translation>Svartvitt</translation>
    </message>
    <message>
        <source>IDS_CANCEL</source>
        <extracomment>Button</extracomment>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>IDS_CLASSIC</source>
        <extracomment>HDR effect style</extracomment>
        <translation>Klassisk</translation>
    </message>
    <message>
        <source>IDS_COLOR_FILTER</source>
        <extracomment>Label of the filter colour button</extracomment>
        <translation>Färgfilter</translation>
    </message>
    <message>
        <source>IDS_COLOR_OPACITY</source>
        <extracomment>Slider label: strength of the colour filter</extracomment>
        <translation>Färgopacitet</translation>
    </message>
    <message>
        <source>IDS_CONTRAST</source>
        <extracomment>Slider label</extracomment>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>IDS_DONT_SAVE</source>
        <extracomment>Button</extracomment>
        <translation>Spara inte</translation>
    </message>
    <message>
        <source>IDS_EFFECT</source>
        <extracomment>Heading of the three styles</extracomment>
        <translation>HDR-effekt</translation>
    </message>
    <message>
        <source>IDS_OK</source>
        <extracomment>Button</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>IDS_RESTORE</source>
        <extracomment>Button: sets every control back to its default</extracomment>
        <translation>Återställ</translation>
    </message>
    <message>
        <source>IDS_SATURATION</source>
        <extracomment>Slider label</extracomment>
        <translation>Mättnad</translation>
    </message>
    <message>
        <source>IDS_SAVE</source>
        <extracomment>Button: saves the picture under a name chosen in the file dialog</extracomment>
        <translation>Spara som</translation>
    </message>
    <message>
        <source>IDS_SAVE_PROMPT</source>
        <extracomment>Asked before leaving an unsaved picture</extracomment>
        <translation>Dina ändringar går förlorade om du inte sparar dem.</translation>
    </message>
    <message>
        <source>IDS_STARTOVER</source>
        <extracomment>Button: back to the photo set</extracomment>
        <translation>Börja om</translation>
    </message>
    <message>
        <source>IDS_VIGNETTING</source>
        <extracomment>Slider label</extracomment>
        <translation>Vinjettering</translation>
    </message>
    <message>
        <source>IDS_SAVING</source>
        <extracomment>Waiting dialog while saving</extracomment>
        <translation>Sparar</translation>
    </message>
    <message>
        <source>IDS_REPLACE</source>
        <extracomment>Button</extracomment>
        <translation>Ersätt</translation>
    </message>
    <message>
        <source>IDS_REPLACE_PHOTO_PROMPT</source>
        <extracomment>Question; %1 file name</extracomment>
        <translation>”%1” är ett av fotona som bilden gjordes av. Vill du ersätta fotot med bilden?</translation>
    </message>
    <message>
        <source>IDS_TONE_MAPPING</source>
        <extracomment>Heading of the controls that turn the merged light into a picture</extracomment>
        <translation>Tonmappning</translation>
    </message>
    <message>
        <source>IDS_TONE_RESET</source>
        <extracomment>Button: sets the tone-mapping controls back to the chosen operator's defaults</extracomment>
        <translation>Återställ</translation>
    </message>
    <message>
        <source>IDS_TM_OPERATOR_REINHARD</source>
        <extracomment>Tone-mapping operator: Reinhard's global, photoreceptor-like compression</extracomment>
        <translation>Reinhard (global)</translation>
    </message>
    <message>
        <source>IDS_TM_OPERATOR_LOCAL</source>
        <extracomment>Tone-mapping operator: compresses the large-scale light and keeps the local detail</extracomment>
        <translation>Lokal kontrast</translation>
    </message>
    <message>
        <source>IDS_TM_OPERATOR_DRAGO</source>
        <extracomment>Tone-mapping operator: Drago's adaptive logarithmic mapping</extracomment>
        <translation>Drago (logaritmisk)</translation>
    </message>
    <message>
        <source>IDS_TM_GAMMA</source>
        <extracomment>Tone-mapping slider: the gamma of the display curve</extracomment>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>IDS_TM_INTENSITY</source>
        <extracomment>Tone-mapping slider: overall brightness, in stops</extracomment>
        <translation>Intensitet</translation>
    </message>
    <message>
        <source>IDS_TM_LIGHT_ADAPT</source>
        <extracomment>Tone-mapping slider: how far each pixel adapts to its own light rather than the picture's</extracomment>
        <translation>Ljusanpassning</translation>
    </message>
    <message>
        <source>IDS_TM_COLOR_ADAPT</source>
        <extracomment>Tone-mapping slider: how far each colour channel adapts on its own</extracomment>
        <translation>Färganpassning</translation>
    </message>
    <message>
        <source>IDS_TM_STRENGTH</source>
        <extracomment>Tone-mapping slider: how strongly the large-scale light is compressed</extracomment>
        <translation>Styrka</translation>
    </message>
    <message>
        <source>IDS_TM_DETAIL</source>
        <extracomment>Tone-mapping slider: how much of the fine detail is kept or raised</extracomment>
        <translation>Detaljer</translation>
    </message>
    <message>
        <source>IDS_TM_RADIUS</source>
        <extracomment>Tone-mapping slider: the size of the smoothing, in percent of the diagonal</extracomment>
        <translation>Radie</translation>
    </message>
    <message>
        <source>IDS_TM_SATURATION</source>
        <extracomment>Tone-mapping slider: colour saturation of the tone-mapped picture</extracomment>
        <translation>Mättnad</translation>
    </message>
    <message>
        <source>IDS_TM_BIAS</source>
        <extracomment>Tone-mapping slider: the bias of the logarithmic curve (lower: brighter shadows)</extracomment>
        <translation>Förskjutning</translation>
    </message>
    <message>
        <source>IDS_TM_EXPOSURE</source>
        <extracomment>Tone-mapping slider: exposure before mapping, in stops</extracomment>
        <translation>Exponering</translation>
    </message>
    <message>
        <source>IDS_TM_OPERATOR_FUSION</source>
        <extracomment>Tone-mapping operator: blends the aligned photos themselves (exposure fusion), no exposure times needed</extracomment>
        <translation>Exponeringsfusion</translation>
    </message>
    <message>
        <source>IDS_TM_CONTRAST</source>
        <extracomment>Tone-mapping slider: how much a photo's local contrast counts when the photos are blended</extracomment>
        <translation>Kontrastvikt</translation>
    </message>
    <message>
        <source>IDS_TM_EXPOSEDNESS</source>
        <extracomment>Tone-mapping slider: how much a pixel's being well exposed counts when the photos are blended</extracomment>
        <translation>Exponeringsvikt</translation>
    </message>
    <message>
        <source>IDS_UNDO</source>
        <extracomment>Button: takes back the last change to the look or the tone mapping</extracomment>
        <translation>Ångra</translation>
    </message>
    <message>
        <source>IDS_REDO</source>
        <extracomment>Button: makes again the change Undo took back</extracomment>
        <translation>Gör om</translation>
    </message>
    <message>
        <source>IDS_PRESETS</source>
        <extracomment>Heading of the saved looks</extracomment>
        <translation>Förinställningar</translation>
    </message>
    <message>
        <source>IDS_PRESET_CHOOSE</source>
        <extracomment>First entry of the presets list, before one is chosen</extracomment>
        <translation>Välj en förinställning…</translation>
    </message>
    <message>
        <source>IDS_PRESET_SAVE</source>
        <extracomment>Button under Presets: keeps the current look and tone mapping under a name</extracomment>
        <translation>Spara…</translation>
    </message>
    <message>
        <source>IDS_PRESET_DELETE</source>
        <extracomment>Button under Presets: deletes the preset chosen in the list</extracomment>
        <translation>Ta bort</translation>
    </message>
    <message>
        <source>IDS_PRESET_NAME_PROMPT</source>
        <extracomment>Label of the name field when saving a preset</extracomment>
        <translation>Förinställningens namn:</translation>
    </message>
    <message>
        <source>IDS_PRESET_BAD_NAME</source>
        <extracomment>Warning: the name typed for a preset cannot be used</extracomment>
        <translation>En förinställnings namn består av bokstäver, siffror, mellanslag, - _ och . (högst 64 tecken).</translation>
    </message>
    <message>
        <source>IDS_PRESET_UNUSABLE</source>
        <extracomment>Warning: %1 is the preset's name, %2 what is wrong with it</extracomment>
        <translation>Förinställningen ”%1” kan inte användas: %2</translation>
    </message>
    <message>
        <source>IDS_SHOW_CLIPPING</source>
        <extracomment>Toggle button under the histogram on the adjustment page: marks pure black and pure white pixels on the picture while on (or while J is held)</extracomment>
        <translation>Klippning (J)</translation>
    </message>
    <message>
        <source>IDS_SHOW_BEFORE</source>
        <extracomment>Toggle button under the histogram on the adjustment page: shows the picture without its finishing look while on (or while backslash is held)</extracomment>
        <translation>Före (\)</translation>
    </message>
    <message>
        <source>IDS_SHOW_BEST_PHOTO</source>
        <extracomment>Toggle button under the histogram on the adjustment page: shows the best-exposed photo of the bracket in place of the picture while on (or while O is held)</extracomment>
        <translation>Bästa fotot (O)</translation>
    </message>
    <message>
        <source>IDS_ZOOM_PERCENT</source>
        <extracomment>Beside the zoom slider: the zoom, 100 being actual size</extracomment>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>IDS_SAVED_AS</source>
        <extracomment>Bottom bar, for a few seconds after saving: %1 is the file's name</extracomment>
        <translation>Sparad som %1</translation>
    </message>
</context>
<context>
    <name>IQTilesFrame</name>
    <message>
        <source>IDS_ADD_PHOTOS</source>
        <extracomment>Button</extracomment>
        <translation>Lägg till foton</translation>
    </message>
    <message>
        <source>IDS_DAMAGED</source>
        <extracomment>Tile caption under the thumbnail of a photo whose file is cut short or broken</extracomment>
        <translation>Skadad</translation>
    </message>
    <message>
        <source>IDS_NEXT</source>
        <extracomment>Button: starts the merge</extracomment>
        <translation>Nästa</translation>
    </message>
    <message>
        <source>IDS_REMOVE_GHOSTS</source>
        <extracomment>Check box beside Next: regions where something moved between the photos come from one photo</extracomment>
        <translation>Ta bort spökbilder</translation>
    </message>
    <message>
        <source>IDS_NOTE</source>
        <extracomment>Hint beside the buttons</extracomment>
        <translation>Välj minst 3 foton med olika exponering.</translation>
    </message>
    <message>
        <source>IDS_REMOVE_PHOTOS</source>
        <extracomment>Button: removes the selected tiles from the page, not the files</extracomment>
        <translation>Ta bort foton</translation>
    </message>
    <message>
        <source>IDS_UNREADABLE</source>
        <extracomment>Tile caption over a photo whose file no picture reader takes (not a picture, or gone)</extracomment>
        <translation>Oläsbar</translation>
    </message>
    <message>
        <source>IDS_UNREADABLE_PHOTOS</source>
        <extracomment>Warning after Next when selected photos cannot be read; %1 is their file names, one a line</extracomment>
        <translation>De här fotona kan inte läsas, så inget slätogs samman:
%1
Ta bort dem ur markeringen eller ersätt filerna.</translation>
    </message>
    <message>
        <source>IDS_SELECTED_TOO_FEW</source>
        <extracomment>Hint beside the buttons with one or two tiles selected; %1 selected tiles, %2 all tiles</extracomment>
        <translation>%1 av %2 foton markerade. Markera minst 3 med olika exponering.</translation>
    </message>
    <message>
        <source>IDS_SELECTED</source>
        <extracomment>Hint beside the buttons with three or more tiles selected; %1 selected tiles, %2 all tiles</extracomment>
        <translation>%1 av %2 foton markerade.</translation>
    </message>
    <message>
        <source>IDS_SET_EXPOSURE</source>
        <extracomment>Tile context menu: type the photo's exposure time</extracomment>
        <translation>Ange slutartid…</translation>
    </message>
    <message>
        <source>IDS_CLEAR_EXPOSURE</source>
        <extracomment>Tile context menu: forget the typed exposure time, the EXIF time counts again</extracomment>
        <translation>Rensa slutartid</translation>
    </message>
    <message>
        <source>IDS_LOAD_EXPOSURE_LIST</source>
        <extracomment>Tile context menu and title of its file dialog: read times from a list of file names and times</extracomment>
        <translation>Läs in exponeringslista…</translation>
    </message>
    <message>
        <source>IDS_EXPOSURE_PROMPT</source>
        <extracomment>Label of the exposure time dialog; %1 is the photo's file name</extracomment>
        <translation>Slutartid för %1 i sekunder, till exempel 1/250 eller 2:</translation>
    </message>
    <message>
        <source>IDS_BAD_EXPOSURE</source>
        <extracomment>Warning after a typed exposure time that is no time or out of range; %1 is what was typed</extracomment>
        <translation>”%1” är ingen slutartid. Skriv sekunder som 1/250, 0.5 eller 2, från 1/1000000 till 100000.</translation>
    </message>
    <message>
        <source>IDS_LIST_UNREADABLE</source>
        <extracomment>Warning: the exposure list file cannot be opened; %1 its name, %2 the system's reason</extracomment>
        <translation>Exponeringslistan %1 kan inte läsas: %2</translation>
    </message>
    <message>
        <source>IDS_LIST_BAD_LINE</source>
        <extracomment>Warning: a line of the exposure list is wrong; %1 the list's name, %2 the line number</extracomment>
        <translation>Rad %2 i exponeringslistan %1 innehåller inget filnamn med en tid i sekunder eller 1/N (från 1/1000000 till 100000 s).</translation>
    </message>
    <message>
        <source>IDS_LIST_TWICE</source>
        <extracomment>Warning: the exposure list names one photo on two lines; %1 the list's name, %2 the photo</extracomment>
        <translation>Exponeringslistan %1 nämner %2 två gånger.</translation>
    </message>
    <message>
        <source>IDS_LIST_MISSING</source>
        <extracomment>Note after loading an exposure list: tiles it gives no time; %1 the list's name, %2 the photos</extracomment>
        <translation>Exponeringslistan %1 ger ingen tid för: %2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Open File</source>
        <extracomment>Title of the open dialog</extracomment>
        <translation>Öppna fil</translation>
    </message>
    <message>
        <source>Save File</source>
        <extracomment>Title of the save dialog</extracomment>
        <translation>Spara fil</translation>
    </message>
</context>
<context>
    <name>TellvoxCli</name>
    <message>
        <source>IDS_READ_FAILED</source>
        <extracomment>Command-line tool: merge error, followed by the photo and the reason</extracomment>
        <translation>Den valda bilden kan inte öppnas. Den är antingen skadad eller stöds inte.</translation>
    </message>
    <message>
        <source>IDS_SAME_SIZE</source>
        <extracomment>Command-line tool: merge error, followed by the photo that differs</extracomment>
        <translation>Tyvärr måste alla foton i serien ha samma upplösning.</translation>
    </message>
    <message>
        <source>IDS_ERROR</source>
        <extracomment>Command-line tool: merge error</extracomment>
        <translation>Det gick inte att skapa HDR-bilden.</translation>
    </message>
    <message>
        <source>IDS_NO_COMMON_AREA</source>
        <extracomment>Command-line tool: merge error</extracomment>
        <translation>Tyvärr gick det inte att justera fotona: lagda över varandra har de inget gemensamt område.</translation>
    </message>
    <message>
        <source>IDS_NOT_ENOUGH_MEMORY</source>
        <extracomment>Command-line tool: merge error, followed by the estimate</extracomment>
        <translation>Det finns inte tillräckligt med minne för att slå samman de här fotona. Använd färre eller mindre foton, eller stäng andra program.</translation>
    </message>
</context>
<context>
    <name>IQFileBrowserFrame</name>
    <message>
        <source>IDS_NO_EXIF_TIME</source>
        <extracomment>Tile: the photo has no exposure time</extracomment>
        <translation>ingen EXIF-tid</translation>
    </message>
</context>
<context>
    <name>QHistogramWidget</name>
    <message>
        <source>IDS_HISTOGRAM_TIP</source>
        <extracomment>Tooltip of the histogram on the adjustment page; %1 and %2 are percentages of the picture's pixels</extracomment>
        <translation>Histogram över den visade bilden; klicka för att växla mellan luminans och rött, grönt, blått. Klippt: %1 % i skuggorna, %2 % i högdagrarna.</translation>
    </message>
</context>
</TS>
