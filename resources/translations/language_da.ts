<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="da" sourcelanguage="en">
<context>
    <name>MainWindow</name>
    <message>
        <source>IDS_FILE</source>
        <extracomment>Menu</extracomment>
        <translation>Filer</translation>
    </message>
    <message>
        <source>IDS_SAVE</source>
        <extracomment>File menu item</extracomment>
        <translation>Gem</translation>
    </message>
    <message>
        <source>IDS_IMPORT</source>
        <extracomment>File menu item</extracomment>
        <translation>Tilføj fotos</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <extracomment>File menu item</extracomment>
        <translation>Afslut</translation>
    </message>
    <message>
        <source>IDS_VIEW</source>
        <extracomment>Menu</extracomment>
        <translation>Vis</translation>
    </message>
    <message>
        <source>IDS_MENU_ACTUALSIZE</source>
        <extracomment>View menu item: show the picture at 100 %</extracomment>
        <translation>Faktisk størrelse</translation>
    </message>
    <message>
        <source>IDS_MENU_FITIN</source>
        <extracomment>View menu item: fit the whole picture into the window</extracomment>
        <translation>Tilpas til vindue</translation>
    </message>
    <message>
        <source>IDS_MENU_ZOOMIN</source>
        <extracomment>View menu item</extracomment>
        <translation>Zoom ind</translation>
    </message>
    <message>
        <source>IDS_MENU_ZOOMOUT</source>
        <extracomment>View menu item</extracomment>
        <translation>Zoom ud</translation>
    </message>
    <message>
        <source>IDS_HELP</source>
        <extracomment>Menu</extracomment>
        <translation>Hjælp</translation>
    </message>
    <message>
        <source>IDS_MENU_ONLINE_HELP</source>
        <extracomment>Help menu item: opens the user guide on the web site</extracomment>
        <translation>Onlinehjælp</translation>
    </message>
    <message>
        <source>IDS_MENU_FAQ</source>
        <extracomment>Help menu item</extracomment>
        <translation>Ofte stillede spørgsmål</translation>
    </message>
    <message>
        <source>IDS_MENU_CCS</source>
        <extracomment>Help menu item</extracomment>
        <translation>Kontakt kundeservice</translation>
    </message>
    <message>
        <source>IDS_ABOUT</source>
        <extracomment>Help menu item: opens the about box</extracomment>
        <translation>Om</translation>
    </message>
    <message>
        <source>IDS_SAVE_PROMPT</source>
        <extracomment>Asked before closing an unsaved picture</extracomment>
        <translation>Dine ændringer går tabt, hvis du ikke gemmer dem.</translation>
    </message>
    <message>
        <source>IDS_CANCEL</source>
        <extracomment>Button</extracomment>
        <translation>Annuller</translation>
    </message>
    <message>
        <source>IDS_DONT_SAVE</source>
        <extracomment>Button</extracomment>
        <translation>Gem ikke</translation>
    </message>
    <message>
        <source>IDS_SAME_SIZE</source>
        <extracomment>Merge error</extracomment>
        <translation>Beklager, alle fotos i serien skal have samme opløsning.</translation>
    </message>
    <message>
        <source>IDS_NO_COMMON_AREA</source>
        <extracomment>Merge error</extracomment>
        <translation>Billederne kunne desværre ikke justeres: lagt oven på hinanden har de intet fælles område.</translation>
    </message>
    <message>
        <source>IDS_READ_FAILED</source>
        <extracomment>Merge error</extracomment>
        <translation>Det valgte billede kan ikke åbnes. Det er enten beskadiget eller understøttes ikke.</translation>
    </message>
    <message>
        <source>IDS_NOT_ENOUGH_MEMORY</source>
        <extracomment>Merge error: the photo set needs more memory than the computer has free</extracomment>
        <translation>Der er ikke nok hukommelse til at flette disse fotos. Brug færre eller mindre fotos, eller luk andre programmer.</translation>
    </message>
    <message>
        <source>IDS_ERROR</source>
        <extracomment>Merge error</extracomment>
        <translation>HDR-billedet kunne ikke oprettes.</translation>
    </message>
    <message>
        <source>Ctrl+0</source>
        <extracomment>Shortcut text: leave the translation empty so that the key itself is used</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IDS_ABOUT_NOTICE</source>
        <extracomment>About box: one HTML paragraph; keep the tags, the company and the library names</extracomment>
        <translation>&lt;p&gt;Copyright © 2026 Tellvox. Alle rettigheder forbeholdes. Dette program bruger Qt, OpenCV, LibRaw og libyuv under deres egne licenser.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_READING</source>
        <extracomment>Waiting dialog: stage, %1 photo number, %2 photos</extracomment>
        <translation>Læser foto %1 af %2</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_ALIGNING</source>
        <extracomment>Waiting dialog: stage</extracomment>
        <translation>Justerer</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_CALIBRATING</source>
        <extracomment>Waiting dialog: stage</extracomment>
        <translation>Kalibrerer</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_MERGING</source>
        <extracomment>Waiting dialog: stage</extracomment>
        <translation>Fletter</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_TONEMAPPING</source>
        <extracomment>Waiting dialog: stage</extracomment>
        <translation>Tonekortlægning</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_PERCENT</source>
        <extracomment>Waiting dialog: %1 the stage, %2 how far the merge has come, in percent</extracomment>
        <translation>%1 – %2 %</translation>
    </message>
    <message>
        <source>IDS_CANCELLING</source>
        <extracomment>Waiting dialog: after Cancel</extracomment>
        <translation>Annullerer…</translation>
    </message>
</context>
<context>
    <name>IQAdjustingFrame</name>
    <message>
        <source>IDS_ART_EFFECT</source>
        <extracomment>HDR effect style</extracomment>
        <translation>Konceptkunst</translation>
    </message>
    <message>
        <source>IDS_BRIGHTNESS</source>
        <extracomment>Slider label</extracomment>
        <translation>Lysstyrke</translation>
    </message>
    <message>
        <source>IDS_BW_EFFECT</source>
        <extracomment>HDR effect style</extracomment>
        <translation>Sort/hvid</translation>
    </message>
    <message>
        <source>IDS_CANCEL</source>
        <extracomment>Button</extracomment>
        <translation>Annuller</translation>
    </message>
    <message>
        <source>IDS_CLASSIC</source>
        <extracomment>HDR effect style</extracomment>
        <translation>Klassisk</translation>
    </message>
    <message>
        <source>IDS_COLOR_FILTER</source>
        <extracomment>Label of the filter colour button</extracomment>
        <translation>Farvefilter</translation>
    </message>
    <message>
        <source>IDS_COLOR_OPACITY</source>
        <extracomment>Slider label: strength of the colour filter</extracomment>
        <translation>Farvedækning</translation>
    </message>
    <message>
        <source>IDS_CONTRAST</source>
        <extracomment>Slider label</extracomment>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>IDS_DONT_SAVE</source>
        <extracomment>Button</extracomment>
        <translation>Gem ikke</translation>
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
        <translation>Nulstil</translation>
    </message>
    <message>
        <source>IDS_SATURATION</source>
        <extracomment>Slider label</extracomment>
        <translation>Mætning</translation>
    </message>
    <message>
        <source>IDS_SAVE</source>
        <extracomment>Button: saves the picture under a name chosen in the file dialog</extracomment>
        <translation>Gem som</translation>
    </message>
    <message>
        <source>IDS_SAVE_PROMPT</source>
        <extracomment>Asked before leaving an unsaved picture</extracomment>
        <translation>Dine ændringer går tabt, hvis du ikke gemmer dem.</translation>
    </message>
    <message>
        <source>IDS_STARTOVER</source>
        <extracomment>Button: back to the photo set</extracomment>
        <translation>Start forfra</translation>
    </message>
    <message>
        <source>IDS_VIGNETTING</source>
        <extracomment>Slider label</extracomment>
        <translation>Vignettering</translation>
    </message>
    <message>
        <source>IDS_SAVING</source>
        <extracomment>Waiting dialog while saving</extracomment>
        <translation>Gemmer</translation>
    </message>
    <message>
        <source>IDS_REPLACE</source>
        <extracomment>Button</extracomment>
        <translation>Erstat</translation>
    </message>
    <message>
        <source>IDS_REPLACE_PHOTO_PROMPT</source>
        <extracomment>Question; %1 file name</extracomment>
        <translation>»%1« er et af de fotos, billedet er lavet af. Vil du erstatte fotoet med billedet?</translation>
    </message>
    <message>
        <source>IDS_TONE_MAPPING</source>
        <extracomment>Heading of the controls that turn the merged light into a picture</extracomment>
        <translation>Tonemapping</translation>
    </message>
    <message>
        <source>IDS_TONE_RESET</source>
        <extracomment>Button: sets the tone-mapping controls back to the chosen operator's defaults</extracomment>
        <translation>Nulstil</translation>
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
        <translation>Lystilpasning</translation>
    </message>
    <message>
        <source>IDS_TM_COLOR_ADAPT</source>
        <extracomment>Tone-mapping slider: how far each colour channel adapts on its own</extracomment>
        <translation>Farvetilpasning</translation>
    </message>
    <message>
        <source>IDS_TM_STRENGTH</source>
        <extracomment>Tone-mapping slider: how strongly the large-scale light is compressed</extracomment>
        <translation>Styrke</translation>
    </message>
    <message>
        <source>IDS_TM_DETAIL</source>
        <extracomment>Tone-mapping slider: how much of the fine detail is kept or raised</extracomment>
        <translation>Detaljer</translation>
    </message>
    <message>
        <source>IDS_TM_RADIUS</source>
        <extracomment>Tone-mapping slider: the size of the smoothing, in percent of the diagonal</extracomment>
        <translation>Radius</translation>
    </message>
    <message>
        <source>IDS_TM_SATURATION</source>
        <extracomment>Tone-mapping slider: colour saturation of the tone-mapped picture</extracomment>
        <translation>Mætning</translation>
    </message>
    <message>
        <source>IDS_TM_BIAS</source>
        <extracomment>Tone-mapping slider: the bias of the logarithmic curve (lower: brighter shadows)</extracomment>
        <translation>Forskydning</translation>
    </message>
    <message>
        <source>IDS_TM_EXPOSURE</source>
        <extracomment>Tone-mapping slider: exposure before mapping, in stops</extracomment>
        <translation>Eksponering</translation>
    </message>
    <message>
        <source>IDS_TM_OPERATOR_FUSION</source>
        <extracomment>Tone-mapping operator: blends the aligned photos themselves (exposure fusion), no exposure times needed</extracomment>
        <translation>Eksponeringsfusion</translation>
    </message>
    <message>
        <source>IDS_TM_CONTRAST</source>
        <extracomment>Tone-mapping slider: how much a photo's local contrast counts when the photos are blended</extracomment>
        <translation>Kontrastvægt</translation>
    </message>
    <message>
        <source>IDS_TM_EXPOSEDNESS</source>
        <extracomment>Tone-mapping slider: how much a pixel's being well exposed counts when the photos are blended</extracomment>
        <translation>Eksponeringsvægt</translation>
    </message>
    <message>
        <source>IDS_UNDO</source>
        <extracomment>Button: takes back the last change to the look or the tone mapping</extracomment>
        <translation>Fortryd</translation>
    </message>
    <message>
        <source>IDS_REDO</source>
        <extracomment>Button: makes again the change Undo took back</extracomment>
        <translation>Gentag</translation>
    </message>
    <message>
        <source>IDS_PRESETS</source>
        <extracomment>Heading of the saved looks</extracomment>
        <translation>Forudindstillinger</translation>
    </message>
    <message>
        <source>IDS_PRESET_CHOOSE</source>
        <extracomment>First entry of the presets list, before one is chosen</extracomment>
        <translation>Vælg en forudindstilling…</translation>
    </message>
    <message>
        <source>IDS_PRESET_SAVE</source>
        <extracomment>Button under Presets: keeps the current look and tone mapping under a name</extracomment>
        <translation>Gem…</translation>
    </message>
    <message>
        <source>IDS_PRESET_DELETE</source>
        <extracomment>Button under Presets: deletes the preset chosen in the list</extracomment>
        <translation>Slet</translation>
    </message>
    <message>
        <source>IDS_PRESET_NAME_PROMPT</source>
        <extracomment>Label of the name field when saving a preset</extracomment>
        <translation>Forudindstillingens navn:</translation>
    </message>
    <message>
        <source>IDS_PRESET_BAD_NAME</source>
        <extracomment>Warning: the name typed for a preset cannot be used</extracomment>
        <translation>En forudindstillings navn består af bogstaver, cifre, mellemrum, - _ og . (højst 64 tegn).</translation>
    </message>
    <message>
        <source>IDS_PRESET_UNUSABLE</source>
        <extracomment>Warning: %1 is the preset's name, %2 what is wrong with it</extracomment>
        <translation>Forudindstillingen “%1” kan ikke bruges: %2</translation>
    </message>
    <message>
        <source>IDS_SHOW_CLIPPING</source>
        <extracomment>Toggle button under the histogram on the adjustment page: marks pure black and pure white pixels on the picture while on (or while J is held)</extracomment>
        <translation>Klipning (J)</translation>
    </message>
    <message>
        <source>IDS_SHOW_BEFORE</source>
        <extracomment>Toggle button under the histogram on the adjustment page: shows the picture without its finishing look while on (or while backslash is held)</extracomment>
        <translation>Før (\)</translation>
    </message>
    <message>
        <source>IDS_SHOW_BEST_PHOTO</source>
        <extracomment>Toggle button under the histogram on the adjustment page: shows the best-exposed photo of the bracket in place of the picture while on (or while O is held)</extracomment>
        <translation>Bedste foto (O)</translation>
    </message>
    <message>
        <source>IDS_ZOOM_PERCENT</source>
        <extracomment>Beside the zoom slider: the zoom, 100 being actual size</extracomment>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>IDS_SAVED_AS</source>
        <extracomment>Bottom bar, for a few seconds after saving: %1 is the file's name</extracomment>
        <translation>Gemt som %1</translation>
    </message>
</context>
<context>
    <name>IQTilesFrame</name>
    <message>
        <source>IDS_ADD_PHOTOS</source>
        <extracomment>Button</extracomment>
        <translation>Tilføj fotos</translation>
    </message>
    <message>
        <source>IDS_DAMAGED</source>
        <extracomment>Tile caption under the thumbnail of a photo whose file is cut short or broken</extracomment>
        <translation>Beskadiget</translation>
    </message>
    <message>
        <source>IDS_NEXT</source>
        <extracomment>Button: starts the merge</extracomment>
        <translation>Næste</translation>
    </message>
    <message>
        <source>IDS_REMOVE_GHOSTS</source>
        <extracomment>Check box beside Next: regions where something moved between the photos come from one photo</extracomment>
        <translation>Fjern spøgelser</translation>
    </message>
    <message>
        <source>IDS_NOTE</source>
        <extracomment>Hint beside the buttons</extracomment>
        <translation>Vælg mindst 3 fotos med forskellig eksponering.</translation>
    </message>
    <message>
        <source>IDS_REMOVE_PHOTOS</source>
        <extracomment>Button: removes the selected tiles from the page, not the files</extracomment>
        <translation>Fjern fotos</translation>
    </message>
    <message>
        <source>IDS_UNREADABLE</source>
        <extracomment>Tile caption over a photo whose file no picture reader takes (not a picture, or gone)</extracomment>
        <translation>Ulæselig</translation>
    </message>
    <message>
        <source>IDS_UNREADABLE_PHOTOS</source>
        <extracomment>Warning after Next when selected photos cannot be read; %1 is their file names, one a line</extracomment>
        <translation>Disse fotos kan ikke læses, så intet blev flettet:
%1
Fjern dem fra markeringen, eller erstat filerne.</translation>
    </message>
    <message>
        <source>IDS_SELECTED_TOO_FEW</source>
        <extracomment>Hint beside the buttons with one or two tiles selected; %1 selected tiles, %2 all tiles</extracomment>
        <translation>%1 af %2 fotos valgt. Vælg mindst 3 med forskellig eksponering.</translation>
    </message>
    <message>
        <source>IDS_SELECTED</source>
        <extracomment>Hint beside the buttons with three or more tiles selected; %1 selected tiles, %2 all tiles</extracomment>
        <translation>%1 af %2 fotos valgt.</translation>
    </message>
    <message>
        <source>IDS_SET_EXPOSURE</source>
        <extracomment>Tile context menu: type the photo's exposure time</extracomment>
        <translation>Angiv lukkertid…</translation>
    </message>
    <message>
        <source>IDS_CLEAR_EXPOSURE</source>
        <extracomment>Tile context menu: forget the typed exposure time, the EXIF time counts again</extracomment>
        <translation>Ryd lukkertid</translation>
    </message>
    <message>
        <source>IDS_LOAD_EXPOSURE_LIST</source>
        <extracomment>Tile context menu and title of its file dialog: read times from a list of file names and times</extracomment>
        <translation>Indlæs eksponeringsliste…</translation>
    </message>
    <message>
        <source>IDS_EXPOSURE_PROMPT</source>
        <extracomment>Label of the exposure time dialog; %1 is the photo's file name</extracomment>
        <translation>Lukkertid for %1 i sekunder, f.eks. 1/250 eller 2:</translation>
    </message>
    <message>
        <source>IDS_BAD_EXPOSURE</source>
        <extracomment>Warning after a typed exposure time that is no time or out of range; %1 is what was typed</extracomment>
        <translation>”%1” er ikke en lukkertid. Skriv sekunder som 1/250, 0.5 eller 2, fra 1/1000000 til 100000.</translation>
    </message>
    <message>
        <source>IDS_LIST_UNREADABLE</source>
        <extracomment>Warning: the exposure list file cannot be opened; %1 its name, %2 the system's reason</extracomment>
        <translation>Eksponeringslisten %1 kan ikke læses: %2</translation>
    </message>
    <message>
        <source>IDS_LIST_BAD_LINE</source>
        <extracomment>Warning: a line of the exposure list is wrong; %1 the list's name, %2 the line number</extracomment>
        <translation>Linje %2 i eksponeringslisten %1 indeholder ikke et filnavn og en tid i sekunder eller 1/N (fra 1/1000000 til 100000 s).</translation>
    </message>
    <message>
        <source>IDS_LIST_TWICE</source>
        <extracomment>Warning: the exposure list names one photo on two lines; %1 the list's name, %2 the photo</extracomment>
        <translation>Eksponeringslisten %1 nævner %2 to gange.</translation>
    </message>
    <message>
        <source>IDS_LIST_MISSING</source>
        <extracomment>Note after loading an exposure list: tiles it gives no time; %1 the list's name, %2 the photos</extracomment>
        <translation>Eksponeringslisten %1 giver ingen tid for: %2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Open File</source>
        <extracomment>Title of the open dialog</extracomment>
        <translation>Åbn fil</translation>
    </message>
    <message>
        <source>Save File</source>
        <extracomment>Title of the save dialog</extracomment>
        <translation>Gem fil</translation>
    </message>
</context>
<context>
    <name>TellvoxCli</name>
    <message>
        <source>IDS_READ_FAILED</source>
        <extracomment>Command-line tool: merge error, followed by the photo and the reason</extracomment>
        <translation>Det valgte billede kan ikke åbnes. Det er enten beskadiget eller understøttes ikke.</translation>
    </message>
    <message>
        <source>IDS_SAME_SIZE</source>
        <extracomment>Command-line tool: merge error, followed by the photo that differs</extracomment>
        <translation>Beklager, alle fotos i serien skal have samme opløsning.</translation>
    </message>
    <message>
        <source>IDS_ERROR</source>
        <extracomment>Command-line tool: merge error</extracomment>
        <translation>HDR-billedet kunne ikke oprettes.</translation>
    </message>
    <message>
        <source>IDS_NO_COMMON_AREA</source>
        <extracomment>Command-line tool: merge error</extracomment>
        <translation>Billederne kunne desværre ikke justeres: lagt oven på hinanden har de intet fælles område.</translation>
    </message>
    <message>
        <source>IDS_NOT_ENOUGH_MEMORY</source>
        <extracomment>Command-line tool: merge error, followed by the estimate</extracomment>
        <translation>Der er ikke nok hukommelse til at flette disse fotos. Brug færre eller mindre fotos, eller luk andre programmer.</translation>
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
        <translation>Histogram over det viste billede; klik for at skifte mellem luminans og rød, grøn, blå. Klippet: %1 % i skyggerne, %2 % i højlysene.</translation>
    </message>
</context>
</TS>
