<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl" sourcelanguage="en">
<context>
    <name>MainWindow</name>
    <message>
        <source>IDS_FILE</source>
        <extracomment>Menu</extracomment>
        <translation>Bestand</translation>
    </message>
    <message>
        <source>IDS_SAVE</source>
        <extracomment>File menu item</extracomment>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>IDS_IMPORT</source>
        <extracomment>File menu item</extracomment>
        <translation>Foto's toevoegen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <extracomment>File menu item</extracomment>
        <translation>Afsluiten</translation>
    </message>
    <message>
        <source>IDS_VIEW</source>
        <extracomment>Menu</extracomment>
        <translation>Beeld</translation>
    </message>
    <message>
        <source>IDS_MENU_ACTUALSIZE</source>
        <extracomment>View menu item: show the picture at 100 %</extracomment>
        <translation>Werkelijke grootte</translation>
    </message>
    <message>
        <source>IDS_MENU_FITIN</source>
        <extracomment>View menu item: fit the whole picture into the window</extracomment>
        <translation>Aanpassen aan venster</translation>
    </message>
    <message>
        <source>IDS_MENU_ZOOMIN</source>
        <extracomment>View menu item</extracomment>
        <translation>Inzoomen</translation>
    </message>
    <message>
        <source>IDS_MENU_ZOOMOUT</source>
        <extracomment>View menu item</extracomment>
        <translation>Uitzoomen</translation>
    </message>
    <message>
        <source>IDS_HELP</source>
        <extracomment>Menu</extracomment>
        <translation>Help</translation>
    </message>
    <message>
        <source>IDS_MENU_ONLINE_HELP</source>
        <extracomment>Help menu item: opens the user guide on the web site</extracomment>
        <translation>Online-help</translation>
    </message>
    <message>
        <source>IDS_MENU_FAQ</source>
        <extracomment>Help menu item</extracomment>
        <translation>Veelgestelde vragen</translation>
    </message>
    <message>
        <source>IDS_MENU_CCS</source>
        <extracomment>Help menu item</extracomment>
        <translation>Contact met klantenservice</translation>
    </message>
    <message>
        <source>IDS_ABOUT</source>
        <extracomment>Help menu item: opens the about box</extracomment>
        <translation>Info</translation>
    </message>
    <message>
        <source>IDS_SAVE_PROMPT</source>
        <extracomment>Asked before closing an unsaved picture</extracomment>
        <translation>Uw wijzigingen gaan verloren als u ze niet opslaat.</translation>
    </message>
    <message>
        <source>IDS_CANCEL</source>
        <extracomment>Button</extracomment>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>IDS_DONT_SAVE</source>
        <extracomment>Button</extracomment>
        <translation>Niet opslaan</translation>
    </message>
    <message>
        <source>IDS_SAME_SIZE</source>
        <extracomment>Merge error</extracomment>
        <translation>Helaas, alle foto's in de reeks moeten dezelfde resolutie hebben.</translation>
    </message>
    <message>
        <source>IDS_NO_COMMON_AREA</source>
        <extracomment>Merge error</extracomment>
        <translation>Helaas konden de foto’s niet worden uitgelijnd: over elkaar gelegd hebben ze geen gemeenschappelijk gebied.</translation>
    </message>
    <message>
        <source>IDS_READ_FAILED</source>
        <extracomment>Merge error</extracomment>
        <translation>De geselecteerde afbeelding kan niet worden geopend. Deze is beschadigd of wordt niet ondersteund.</translation>
    </message>
    <message>
        <source>IDS_NOT_ENOUGH_MEMORY</source>
        <extracomment>Merge error: the photo set needs more memory than the computer has free</extracomment>
        <translation>Er is onvoldoende geheugen om deze foto's samen te voegen. Gebruik minder of kleinere foto's, of sluit andere programma's.</translation>
    </message>
    <message>
        <source>IDS_ERROR</source>
        <extracomment>Merge error</extracomment>
        <translation>Kan de HDR-afbeelding niet maken.</translation>
    </message>
    <message>
        <source>Ctrl+0</source>
        <extracomment>Shortcut text: leave the translation empty so that the key itself is used</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IDS_ABOUT_NOTICE</source>
        <extracomment>About box: one HTML paragraph; keep the tags, the company and the library names</extracomment>
        <translation>&lt;p&gt;Copyright © 2026 Tellvox. Alle rechten voorbehouden. Dit programma gebruikt Qt, OpenCV, LibRaw en libyuv onder hun eigen licenties.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_READING</source>
        <extracomment>Waiting dialog: stage, %1 photo number, %2 photos</extracomment>
        <translation>Foto %1 van %2 lezen</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_ALIGNING</source>
        <extracomment>Waiting dialog: stage</extracomment>
        <translation>Uitlijnen</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_CALIBRATING</source>
        <extracomment>Waiting dialog: stage</extracomment>
        <translation>Kalibreren</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_MERGING</source>
        <extracomment>Waiting dialog: stage</extracomment>
        <translation>Samenvoegen</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_TONEMAPPING</source>
        <extracomment>Waiting dialog: stage</extracomment>
        <translation>Toonafbeelding</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_PERCENT</source>
        <extracomment>Waiting dialog: %1 the stage, %2 how far the merge has come, in percent</extracomment>
        <translation>%1 – %2%</translation>
    </message>
    <message>
        <source>IDS_CANCELLING</source>
        <extracomment>Waiting dialog: after Cancel</extracomment>
        <translation>Annuleren…</translation>
    </message>
</context>
<context>
    <name>IQAdjustingFrame</name>
    <message>
        <source>IDS_ART_EFFECT</source>
        <extracomment>HDR effect style</extracomment>
        <translation>Conceptkunst</translation>
    </message>
    <message>
        <source>IDS_BRIGHTNESS</source>
        <extracomment>Slider label</extracomment>
        <translation>Helderheid</translation>
    </message>
    <message>
        <source>IDS_BW_EFFECT</source>
        <extracomment>HDR effect style</extracomment>
        <translation>Zwart-wit</translation>
    </message>
    <message>
        <source>IDS_CANCEL</source>
        <extracomment>Button</extracomment>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>IDS_CLASSIC</source>
        <extracomment>HDR effect style</extracomment>
        <translation>Klassiek</translation>
    </message>
    <message>
        <source>IDS_COLOR_FILTER</source>
        <extracomment>Label of the filter colour button</extracomment>
        <translation>Kleurfilter</translation>
    </message>
    <message>
        <source>IDS_COLOR_OPACITY</source>
        <extracomment>Slider label: strength of the colour filter</extracomment>
        <translation>Kleurdekking</translation>
    </message>
    <message>
        <source>IDS_CONTRAST</source>
        <extracomment>Slider label</extracomment>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>IDS_DONT_SAVE</source>
        <extracomment>Button</extracomment>
        <translation>Niet opslaan</translation>
    </message>
    <message>
        <source>IDS_EFFECT</source>
        <extracomment>Heading of the three styles</extracomment>
        <translation>HDR-effect</translation>
    </message>
    <message>
        <source>IDS_OK</source>
        <extracomment>Button</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>IDS_RESTORE</source>
        <extracomment>Button: sets every control back to its default</extracomment>
        <translation>Herstellen</translation>
    </message>
    <message>
        <source>IDS_SATURATION</source>
        <extracomment>Slider label</extracomment>
        <translation>Verzadiging</translation>
    </message>
    <message>
        <source>IDS_SAVE</source>
        <extracomment>Button: saves the picture under a name chosen in the file dialog</extracomment>
        <translation>Opslaan als</translation>
    </message>
    <message>
        <source>IDS_SAVE_PROMPT</source>
        <extracomment>Asked before leaving an unsaved picture</extracomment>
        <translation>Uw wijzigingen gaan verloren als u ze niet opslaat.</translation>
    </message>
    <message>
        <source>IDS_STARTOVER</source>
        <extracomment>Button: back to the photo set</extracomment>
        <translation>Opnieuw beginnen</translation>
    </message>
    <message>
        <source>IDS_VIGNETTING</source>
        <extracomment>Slider label</extracomment>
        <translation>Vignettering</translation>
    </message>
    <message>
        <source>IDS_SAVING</source>
        <extracomment>Waiting dialog while saving</extracomment>
        <translation>Bezig met opslaan</translation>
    </message>
    <message>
        <source>IDS_REPLACE</source>
        <extracomment>Button</extracomment>
        <translation>Vervangen</translation>
    </message>
    <message>
        <source>IDS_REPLACE_PHOTO_PROMPT</source>
        <extracomment>Question; %1 file name</extracomment>
        <translation>‘%1’ is een van de foto’s waaruit deze afbeelding is gemaakt. De foto door de afbeelding vervangen?</translation>
    </message>
    <message>
        <source>IDS_TONE_MAPPING</source>
        <extracomment>Heading of the controls that turn the merged light into a picture</extracomment>
        <translation>Toonmapping</translation>
    </message>
    <message>
        <source>IDS_TONE_RESET</source>
        <extracomment>Button: sets the tone-mapping controls back to the chosen operator's defaults</extracomment>
        <translation>Herstellen</translation>
    </message>
    <message>
        <source>IDS_TM_OPERATOR_REINHARD</source>
        <extracomment>Tone-mapping operator: Reinhard's global, photoreceptor-like compression</extracomment>
        <translation>Reinhard (globaal)</translation>
    </message>
    <message>
        <source>IDS_TM_OPERATOR_LOCAL</source>
        <extracomment>Tone-mapping operator: compresses the large-scale light and keeps the local detail</extracomment>
        <translation>Lokaal contrast</translation>
    </message>
    <message>
        <source>IDS_TM_OPERATOR_DRAGO</source>
        <extracomment>Tone-mapping operator: Drago's adaptive logarithmic mapping</extracomment>
        <translation>Drago (logaritmisch)</translation>
    </message>
    <message>
        <source>IDS_TM_GAMMA</source>
        <extracomment>Tone-mapping slider: the gamma of the display curve</extracomment>
        <translation>Gammawaarde</translation>
    </message>
    <message>
        <source>IDS_TM_INTENSITY</source>
        <extracomment>Tone-mapping slider: overall brightness, in stops</extracomment>
        <translation>Intensiteit</translation>
    </message>
    <message>
        <source>IDS_TM_LIGHT_ADAPT</source>
        <extracomment>Tone-mapping slider: how far each pixel adapts to its own light rather than the picture's</extracomment>
        <translation>Lichtaanpassing</translation>
    </message>
    <message>
        <source>IDS_TM_COLOR_ADAPT</source>
        <extracomment>Tone-mapping slider: how far each colour channel adapts on its own</extracomment>
        <translation>Kleuraanpassing</translation>
    </message>
    <message>
        <source>IDS_TM_STRENGTH</source>
        <extracomment>Tone-mapping slider: how strongly the large-scale light is compressed</extracomment>
        <translation>Sterkte</translation>
    </message>
    <message>
        <source>IDS_TM_DETAIL</source>
        <extracomment>Tone-mapping slider: how much of the fine detail is kept or raised</extracomment>
        <translation>Details</translation>
    </message>
    <message>
        <source>IDS_TM_RADIUS</source>
        <extracomment>Tone-mapping slider: the size of the smoothing, in percent of the diagonal</extracomment>
        <translation>Straal</translation>
    </message>
    <message>
        <source>IDS_TM_SATURATION</source>
        <extracomment>Tone-mapping slider: colour saturation of the tone-mapped picture</extracomment>
        <translation>Verzadiging</translation>
    </message>
    <message>
        <source>IDS_TM_BIAS</source>
        <extracomment>Tone-mapping slider: the bias of the logarithmic curve (lower: brighter shadows)</extracomment>
        <translation>Afwijking</translation>
    </message>
    <message>
        <source>IDS_TM_EXPOSURE</source>
        <extracomment>Tone-mapping slider: exposure before mapping, in stops</extracomment>
        <translation>Belichting</translation>
    </message>
    <message>
        <source>IDS_TM_OPERATOR_FUSION</source>
        <extracomment>Tone-mapping operator: blends the aligned photos themselves (exposure fusion), no exposure times needed</extracomment>
        <translation>Belichtingsfusie</translation>
    </message>
    <message>
        <source>IDS_TM_CONTRAST</source>
        <extracomment>Tone-mapping slider: how much a photo's local contrast counts when the photos are blended</extracomment>
        <translation>Contrastgewicht</translation>
    </message>
    <message>
        <source>IDS_TM_EXPOSEDNESS</source>
        <extracomment>Tone-mapping slider: how much a pixel's being well exposed counts when the photos are blended</extracomment>
        <translation>Belichtingsgewicht</translation>
    </message>
    <message>
        <source>IDS_UNDO</source>
        <extracomment>Button: takes back the last change to the look or the tone mapping</extracomment>
        <translation>Ongedaan maken</translation>
    </message>
    <message>
        <source>IDS_REDO</source>
        <extracomment>Button: makes again the change Undo took back</extracomment>
        <translation>Opnieuw</translation>
    </message>
    <message>
        <source>IDS_PRESETS</source>
        <extracomment>Heading of the saved looks</extracomment>
        <translation>Voorinstellingen</translation>
    </message>
    <message>
        <source>IDS_PRESET_CHOOSE</source>
        <extracomment>First entry of the presets list, before one is chosen</extracomment>
        <translation>Kies een voorinstelling…</translation>
    </message>
    <message>
        <source>IDS_PRESET_SAVE</source>
        <extracomment>Button under Presets: keeps the current look and tone mapping under a name</extracomment>
        <translation>Opslaan…</translation>
    </message>
    <message>
        <source>IDS_PRESET_DELETE</source>
        <extracomment>Button under Presets: deletes the preset chosen in the list</extracomment>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>IDS_PRESET_NAME_PROMPT</source>
        <extracomment>Label of the name field when saving a preset</extracomment>
        <translation>Naam van de voorinstelling:</translation>
    </message>
    <message>
        <source>IDS_PRESET_BAD_NAME</source>
        <extracomment>Warning: the name typed for a preset cannot be used</extracomment>
        <translation>De naam van een voorinstelling bestaat uit letters, cijfers, spaties, - _ en . (hoogstens 64 tekens).</translation>
    </message>
    <message>
        <source>IDS_PRESET_UNUSABLE</source>
        <extracomment>Warning: %1 is the preset's name, %2 what is wrong with it</extracomment>
        <translation>De voorinstelling ‘%1’ kan niet worden gebruikt: %2</translation>
    </message>
    <message>
        <source>IDS_SHOW_CLIPPING</source>
        <extracomment>Toggle button under the histogram on the adjustment page: marks pure black and pure white pixels on the picture while on (or while J is held)</extracomment>
        <translation>Afkapping (J)</translation>
    </message>
    <message>
        <source>IDS_SHOW_BEFORE</source>
        <extracomment>Toggle button under the histogram on the adjustment page: shows the picture without its finishing look while on (or while backslash is held)</extracomment>
        <translation>Vóór (\)</translation>
    </message>
    <message>
        <source>IDS_SHOW_BEST_PHOTO</source>
        <extracomment>Toggle button under the histogram on the adjustment page: shows the best-exposed photo of the bracket in place of the picture while on (or while O is held)</extracomment>
        <translation>Beste foto (O)</translation>
    </message>
    <message>
        <source>IDS_ZOOM_PERCENT</source>
        <extracomment>Beside the zoom slider: the zoom, 100 being actual size</extracomment>
        <translation>%1%</translation>
    </message>
    <message>
        <source>IDS_SAVED_AS</source>
        <extracomment>Bottom bar, for a few seconds after saving: %1 is the file's name</extracomment>
        <translation>Opgeslagen als %1</translation>
    </message>
</context>
<context>
    <name>IQTilesFrame</name>
    <message>
        <source>IDS_ADD_PHOTOS</source>
        <extracomment>Button</extracomment>
        <translation>Foto's toevoegen</translation>
    </message>
    <message>
        <source>IDS_DAMAGED</source>
        <extracomment>Tile caption under the thumbnail of a photo whose file is cut short or broken</extracomment>
        <translation>Beschadigd</translation>
    </message>
    <message>
        <source>IDS_NEXT</source>
        <extracomment>Button: starts the merge</extracomment>
        <translation>Volgende</translation>
    </message>
    <message>
        <source>IDS_REMOVE_GHOSTS</source>
        <extracomment>Check box beside Next: regions where something moved between the photos come from one photo</extracomment>
        <translation>Spookbeelden verwijderen</translation>
    </message>
    <message>
        <source>IDS_NOTE</source>
        <extracomment>Hint beside the buttons</extracomment>
        <translation>Selecteer minstens 3 foto's met verschillende belichtingen.</translation>
    </message>
    <message>
        <source>IDS_REMOVE_PHOTOS</source>
        <extracomment>Button: removes the selected tiles from the page, not the files</extracomment>
        <translation>Foto's verwijderen</translation>
    </message>
    <message>
        <source>IDS_UNREADABLE</source>
        <extracomment>Tile caption over a photo whose file no picture reader takes (not a picture, or gone)</extracomment>
        <translation>Onleesbaar</translation>
    </message>
    <message>
        <source>IDS_UNREADABLE_PHOTOS</source>
        <extracomment>Warning after Next when selected photos cannot be read; %1 is their file names, one a line</extracomment>
        <translation>Deze foto’s kunnen niet worden gelezen, dus er is niets samengevoegd:
%1
Haal ze uit de selectie of vervang de bestanden.</translation>
    </message>
    <message>
        <source>IDS_SELECTED_TOO_FEW</source>
        <extracomment>Hint beside the buttons with one or two tiles selected; %1 selected tiles, %2 all tiles</extracomment>
        <translation>%1 van %2 foto’s geselecteerd. Selecteer er minstens 3 met verschillende belichtingen.</translation>
    </message>
    <message>
        <source>IDS_SELECTED</source>
        <extracomment>Hint beside the buttons with three or more tiles selected; %1 selected tiles, %2 all tiles</extracomment>
        <translation>%1 van %2 foto’s geselecteerd.</translation>
    </message>
    <message>
        <source>IDS_SET_EXPOSURE</source>
        <extracomment>Tile context menu: type the photo's exposure time</extracomment>
        <translation>Sluitertijd instellen…</translation>
    </message>
    <message>
        <source>IDS_CLEAR_EXPOSURE</source>
        <extracomment>Tile context menu: forget the typed exposure time, the EXIF time counts again</extracomment>
        <translation>Sluitertijd wissen</translation>
    </message>
    <message>
        <source>IDS_LOAD_EXPOSURE_LIST</source>
        <extracomment>Tile context menu and title of its file dialog: read times from a list of file names and times</extracomment>
        <translation>Belichtingslijst laden…</translation>
    </message>
    <message>
        <source>IDS_EXPOSURE_PROMPT</source>
        <extracomment>Label of the exposure time dialog; %1 is the photo's file name</extracomment>
        <translation>Sluitertijd van %1 in seconden, bijvoorbeeld 1/250 of 2:</translation>
    </message>
    <message>
        <source>IDS_BAD_EXPOSURE</source>
        <extracomment>Warning after a typed exposure time that is no time or out of range; %1 is what was typed</extracomment>
        <translation>‘%1’ is geen sluitertijd. Schrijf seconden zoals 1/250, 0.5 of 2, van 1/1000000 tot 100000.</translation>
    </message>
    <message>
        <source>IDS_LIST_UNREADABLE</source>
        <extracomment>Warning: the exposure list file cannot be opened; %1 its name, %2 the system's reason</extracomment>
        <translation>De belichtingslijst %1 kan niet worden gelezen: %2</translation>
    </message>
    <message>
        <source>IDS_LIST_BAD_LINE</source>
        <extracomment>Warning: a line of the exposure list is wrong; %1 the list's name, %2 the line number</extracomment>
        <translation>Regel %2 van de belichtingslijst %1 bevat geen bestandsnaam met een tijd in seconden of 1/N (van 1/1000000 tot 100000 s).</translation>
    </message>
    <message>
        <source>IDS_LIST_TWICE</source>
        <extracomment>Warning: the exposure list names one photo on two lines; %1 the list's name, %2 the photo</extracomment>
        <translation>De belichtingslijst %1 noemt %2 twee keer.</translation>
    </message>
    <message>
        <source>IDS_LIST_MISSING</source>
        <extracomment>Note after loading an exposure list: tiles it gives no time; %1 the list's name, %2 the photos</extracomment>
        <translation>De belichtingslijst %1 geeft geen tijd voor: %2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Open File</source>
        <extracomment>Title of the open dialog</extracomment>
        <translation>Bestand openen</translation>
    </message>
    <message>
        <source>Save File</source>
        <extracomment>Title of the save dialog</extracomment>
        <translation>Bestand opslaan</translation>
    </message>
</context>
<context>
    <name>TellvoxCli</name>
    <message>
        <source>IDS_READ_FAILED</source>
        <extracomment>Command-line tool: merge error, followed by the photo and the reason</extracomment>
        <translation>De geselecteerde afbeelding kan niet worden geopend. Deze is beschadigd of wordt niet ondersteund.</translation>
    </message>
    <message>
        <source>IDS_SAME_SIZE</source>
        <extracomment>Command-line tool: merge error, followed by the photo that differs</extracomment>
        <translation>Helaas, alle foto's in de reeks moeten dezelfde resolutie hebben.</translation>
    </message>
    <message>
        <source>IDS_ERROR</source>
        <extracomment>Command-line tool: merge error</extracomment>
        <translation>Kan de HDR-afbeelding niet maken.</translation>
    </message>
    <message>
        <source>IDS_NO_COMMON_AREA</source>
        <extracomment>Command-line tool: merge error</extracomment>
        <translation>Helaas konden de foto’s niet worden uitgelijnd: over elkaar gelegd hebben ze geen gemeenschappelijk gebied.</translation>
    </message>
    <message>
        <source>IDS_NOT_ENOUGH_MEMORY</source>
        <extracomment>Command-line tool: merge error, followed by the estimate</extracomment>
        <translation>Er is onvoldoende geheugen om deze foto's samen te voegen. Gebruik minder of kleinere foto's, of sluit andere programma's.</translation>
    </message>
</context>
<context>
    <name>IQFileBrowserFrame</name>
    <message>
        <source>IDS_NO_EXIF_TIME</source>
        <extracomment>Tile: the photo has no exposure time</extracomment>
        <translation>geen EXIF-tijd</translation>
    </message>
</context>
<context>
    <name>QHistogramWidget</name>
    <message>
        <source>IDS_HISTOGRAM_TIP</source>
        <extracomment>Tooltip of the histogram on the adjustment page; %1 and %2 are percentages of the picture's pixels</extracomment>
        <translation>Histogram van het getoonde beeld; klik om te wisselen tussen luminantie en rood, groen, blauw. Afgekapt: %1 % in de schaduwen, %2 % in de hooglichten.</translation>
    </message>
</context>
</TS>
