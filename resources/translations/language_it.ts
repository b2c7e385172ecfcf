<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>MainWindow</name>
    <message>
        <source>IDS_FILE</source>
        <extracomment>Menu</extracomment>
        <translation>File</translation>
    </message>
    <message>
        <source>IDS_SAVE</source>
        <extracomment>File menu item</extracomment>
        <translation>Salva</translation>
    </message>
    <message>
        <source>IDS_IMPORT</source>
        <extracomment>File menu item</extracomment>
        <translation>Aggiungi foto</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <extracomment>File menu item</extracomment>
        <translation>Esci</translation>
    </message>
    <message>
        <source>IDS_VIEW</source>
        <extracomment>Menu</extracomment>
        <translation>Visualizza</translation>
    </message>
    <message>
        <source>IDS_MENU_ACTUALSIZE</source>
        <extracomment>View menu item: show the picture at 100 %</extracomment>
        <translation>Dimensioni effettive</translation>
    </message>
    <message>
        <source>IDS_MENU_FITIN</source>
        <extracomment>View menu item: fit the whole picture into the window</extracomment>
        <translation>Adatta alla finestra</translation>
    </message>
    <message>
        <source>IDS_MENU_ZOOMIN</source>
        <extracomment>View menu item</extracomment>
        <translation>Ingrandisci</translation>
    </message>
    <message>
        <source>IDS_MENU_ZOOMOUT</source>
        <extracomment>View menu item</extracomment>
        <translation>Riduci</translation>
    </message>
    <message>
        <source>IDS_HELP</source>
        <extracomment>Menu</extracomment>
        <translation>Aiuto</translation>
    </message>
    <message>
        <source>IDS_MENU_ONLINE_HELP</source>
        <extracomment>Help menu item: opens the user guide on the web site</extracomment>
        <translation>Guida in linea</translation>
    </message>
    <message>
        <source>IDS_MENU_FAQ</source>
        <extracomment>Help menu item</extracomment>
        <translation>Domande frequenti</translation>
    </message>
    <message>
        <source>IDS_MENU_CCS</source>
        <extracomment>Help menu item</extracomment>
        <translation>Contatta l’assistenza clienti</translation>
    </message>
    <message>
        <source>IDS_ABOUT</source>
        <extracomment>Help menu item: opens the about box</extracomment>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>IDS_SAVE_PROMPT</source>
        <extracomment>Asked before closing an unsaved picture</extracomment>
        <translation>Le modifiche andranno perse se non le salvi.</translation>
    </message>
    <message>
        <source>IDS_CANCEL</source>
        <extracomment>Button</extracomment>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>IDS_DONT_SAVE</source>
        <extracomment>Button</extracomment>
        <translation>Non salvare</translation>
    </message>
    <message>
        <source>IDS_SAME_SIZE</source>
        <extracomment>Merge error</extracomment>
        <translation>Spiacenti, tutte le foto della serie devono avere la stessa risoluzione.</translation>
    </message>
    <message>
        <source>IDS_NO_COMMON_AREA</source>
        <extracomment>Merge error</extracomment>
        <translation>Spiacenti, non è stato possibile allineare le foto: sovrapposte non hanno alcuna area in comune.</translation>
    </message>
    <message>
        <source>IDS_READ_FAILED</source>
        <extracomment>Merge error</extracomment>
        <translation>Impossibile aprire l’immagine selezionata. È danneggiata o non supportata.</translation>
    </message>
    <message>
        <source>IDS_NOT_ENOUGH_MEMORY</source>
        <extracomment>Merge error: the photo set needs more memory than the computer has free</extracomment>
        <translation>Memoria insufficiente per unire queste foto. Usa meno foto o foto più piccole, oppure chiudi altri programmi.</translation>
    </message>
    <message>
        <source>IDS_ERROR</source>
        <extracomment>Merge error</extracomment>
        <translation>Impossibile creare l’immagine HDR.</translation>
    </message>
    <message>
        <source>Ctrl+0</source>
        <extracomment>Shortcut text: leave the translation empty so that the key itself is used</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IDS_ABOUT_NOTICE</source>
        <extracomment>About box: one HTML paragraph; keep the tags, the company and the library names</extracomment>
        <translation>&lt;p&gt;Copyright © 2026 Tellvox. Tutti i diritti riservati. Questo programma utilizza Qt, OpenCV, LibRaw e libyuv secondo le rispettive licenze.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_READING</source>
        <extracomment>Waiting dialog: stage, %1 photo number, %2 photos</extracomment>
        <translation>Lettura della foto %1 di %2</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_ALIGNING</source>
        <extracomment>Waiting dialog: stage</extracomment>
        <translation>Allineamento</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_CALIBRATING</source>
        <extracomment>Waiting dialog: stage</extracomment>
        <translation>Calibrazione</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_MERGING</source>
        <extracomment>Waiting dialog: stage</extracomment>
        <translation>Unione</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_TONEMAPPING</source>
        <extracomment>Waiting dialog: stage</extracomment>
        <translation>Mappatura dei toni</translation>
    </message>
    <message>
        <source>IDS_PROGRESS_PERCENT</source>
        <extracomment>Waiting dialog: %1 the stage, %2 how far the merge has come, in percent</extracomment>
        <translation>%1 – %2%</translation>
    </message>
    <message>
        <source>IDS_CANCELLING</source>
        <extracomment>Waiting dialog: after Cancel</extracomment>
        <translation>Annullamento…</translation>
    </message>
</context>
<context>
    <name>IQAdjustingFrame</name>
    <message>
        <source>IDS_ART_EFFECT</source>
        <extracomment>HDR effect style</extracomment>
        <translation>Arte concettuale</translation>
    </message>
    <message>
        <source>IDS_BRIGHTNESS</source>
        <extracomment>Slider label</extracomment>
        <translation>Luminosità</translation>
    </message>
    <message>
        <source>IDS_BW_EFFECT</source>
        <extracomment>HDR effect style</extracomment>
        <translation>Bianco e nero</translation>
    </message>
    <message>
        <source>IDS_CANCEL</source>
        <extracomment>Button</extracomment>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>IDS_CLASSIC</source>
        <extracomment>HDR effect style</extracomment>
        <translation>Classico</translation>
    </message>
    <message>
        <source>IDS_COLOR_FILTER</source>
        <extracomment>Label of the filter colour button</extracomment>
        <translation>Filtro colore</translation>
    </message>
    <message>
        <source>IDS_COLOR_OPACITY</source>
        <extracomment>Slider label: strength of the colour filter</extracomment>
        <translation>Opacità colore</translation>
    </message>
    <message>
        <source>IDS_CONTRAST</source>
        <extracomment>Slider label</extracomment>
        <translation>Contrasto</translation>
    </message>
    <message>
        <source>IDS_DONT_SAVE</source>
        <extracomment>Button</extracomment>
        <translation>Non salvare</translation>
    </message>
    <message>
        <source>IDS_EFFECT</source>
        <extracomment>Heading of the three styles</extracomment>
        <translation>Effetto HDR</translation>
    </message>
    <message>
        <source>IDS_OK</source>
        <extracomment>Button</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>IDS_RESTORE</source>
        <extracomment>Button: sets every control back to its default</extracomment>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>IDS_SATURATION</source>
        <extracomment>Slider label</extracomment>
        <translation>Saturazione</translation>
    </message>
    <message>
        <source>IDS_SAVE</source>
        <extracomment>Button: saves the picture under a name chosen in the file dialog</extracomment>
        <translation>Salva con nome</translation>
    </message>
    <message>
        <source>IDS_SAVE_PROMPT</source>
        <extracomment>Asked before leaving an unsaved picture</extracomment>
        <translation>Le modifiche andranno perse se non le salvi.</translation>
    </message>
    <message>
        <source>IDS_STARTOVER</source>
        <extracomment>Button: back to the photo set</extracomment>
        <translation>Ricomincia</translation>
    </message>
    <message>
        <source>IDS_VIGNETTING</source>
        <extracomment>Slider label</extracomment>
        <translation>Vignettatura</translation>
    </message>
    <message>
        <source>IDS_SAVING</source>
        <extracomment>Waiting dialog while saving</extracomment>
        <translation>Salvataggio</translation>
    </message>
    <message>
        <source>IDS_REPLACE</source>
        <extracomment>Button</extracomment>
        <translation>Sostituisci</translation>
    </message>
    <message>
        <source>IDS_REPLACE_PHOTO_PROMPT</source>
        <extracomment>Question; %1 file name</extracomment>
        <translation>«%1» è una delle foto da cui è stata creata questa immagine. Sostituire la foto con l’immagine?</translation>
    </message>
    <message>
        <source>IDS_TONE_MAPPING</source>
        <extracomment>Heading of the controls that turn the merged light into a picture</extracomment>
        <translation>Mappatura tonale</translation>
    </message>
    <message>
        <source>IDS_TONE_RESET</source>
        <extracomment>Button: sets the tone-mapping controls back to the chosen operator's defaults</extracomment>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>IDS_TM_OPERATOR_REINHARD</source>
        <extracomment>Tone-mapping operator: Reinhard's global, photoreceptor-like compression</extracomment>
        <translation>Reinhard (globale)</translation>
    </message>
    <message>
        <source>IDS_TM_OPERATOR_LOCAL</source>
        <extracomment>Tone-mapping operator: compresses the large-scale light and keeps the local detail</extracomment>
        <translation>Contrasto locale</translation>
    </message>
    <message>
        <source>IDS_TM_OPERATOR_DRAGO</source>
        <extracomment>Tone-mapping operator: Drago's adaptive logarithmic mapping</extracomment>
        <translation>Drago (logaritmico)</translation>
    </message>
    <message>
        <source>IDS_TM_GAMMA</source>
        <extracomment>Tone-mapping slider: the gamma of the display curve</extracomment>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>IDS_TM_INTENSITY</source>
        <extracomment>Tone-mapping slider: overall brightness, in stops</extracomment>
        <translation>Intensità</translation>
    </message>
    <message>
        <source>IDS_TM_LIGHT_ADAPT</source>
        <extracomment>Tone-mapping slider: how far each pixel adapts to its own light rather than the picture's</extracomment>
        <translation>Adattamento alla luce</translation>
    </message>
    <message>
        <source>IDS_TM_COLOR_ADAPT</source>
        <extracomment>Tone-mapping slider: how far each colour channel adapts on its own</extracomment>
        <translation>Adattamento del colore</translation>
    </message>
    <message>
        <source>IDS_TM_STRENGTH</source>
        <extracomment>Tone-mapping slider: how strongly the large-scale light is compressed</extracomment>
        <translation>Forza</translation>
    </message>
    <message>
        <source>IDS_TM_DETAIL</source>
        <extracomment>Tone-mapping slider: how much of the fine detail is kept or raised</extracomment>
        <translation>Dettaglio</translation>
    </message>
    <message>
        <source>IDS_TM_RADIUS</source>
        <extracomment>Tone-mapping slider: the size of the smoothing, in percent of the diagonal</extracomment>
        <translation>Raggio</translation>
    </message>
    <message>
        <source>IDS_TM_SATURATION</source>
        <extracomment>Tone-mapping slider: colour saturation of the tone-mapped picture</extracomment>
        <translation>Saturazione</translation>
    </message>
    <message>
        <source>IDS_TM_BIAS</source>
        <extracomment>Tone-mapping slider: the bias of the logarithmic curve (lower: brighter shadows)</extracomment>
        <translation>Inclinazione</translation>
    </message>
    <message>
        <source>IDS_TM_EXPOSURE</source>
        <extracomment>Tone-mapping slider: exposure before mapping, in stops</extracomment>
        <translation>Esposizione</translation>
    </message>
    <message>
        <source>IDS_TM_OPERATOR_FUSION</source>
        <extracomment>Tone-mapping operator: blends the aligned photos themselves (exposure fusion), no exposure times needed</extracomment>
        <translation>Fusione di esposizioni</translation>
    </message>
    <message>
        <source>IDS_TM_CONTRAST</source>
        <extracomment>Tone-mapping slider: how much a photo's local contrast counts when the photos are blended</extracomment>
        <translation>Peso del contrasto</translation>
    </message>
    <message>
        <source>IDS_TM_EXPOSEDNESS</source>
        <extracomment>Tone-mapping slider: how much a pixel's being well exposed counts when the photos are blended</extracomment>
        <translation>Peso dell'esposizione</translation>
    </message>
    <message>
        <source>IDS_UNDO</source>
        <extracomment>Button: takes back the last change to the look or the tone mapping</extracomment>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>IDS_REDO</source>
        <extracomment>Button: makes again the change Undo took back</extracomment>
        <translation>Ripeti</translation>
    </message>
    <message>
        <source>IDS_PRESETS</source>
        <extracomment>Heading of the saved looks</extracomment>
        <translation>Preimpostazioni</translation>
    </message>
    <message>
        <source>IDS_PRESET_CHOOSE</source>
        <extracomment>First entry of the presets list, before one is chosen</extracomment>
        <translation>Scegli una preimpostazione…</translation>
    </message>
    <message>
        <source>IDS_PRESET_SAVE</source>
        <extracomment>Button under Presets: keeps the current look and tone mapping under a name</extracomment>
        <translation>Salva…</translation>
    </message>
    <message>
        <source>IDS_PRESET_DELETE</source>
        <extracomment>Button under Presets: deletes the preset chosen in the list</extracomment>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>IDS_PRESET_NAME_PROMPT</source>
        <extracomment>Label of the name field when saving a preset</extracomment>
        <translation>Nome della preimpostazione:</translation>
    </message>
    <message>
        <source>IDS_PRESET_BAD_NAME</source>
        <extracomment>Warning: the name typed for a preset cannot be used</extracomment>
        <translation>Il nome di una preimpostazione è fatto di lettere, cifre, spazi, - _ e . (al massimo 64 caratteri).</translation>
    </message>
    <message>
        <source>IDS_PRESET_UNUSABLE</source>
        <extracomment>Warning: %1 is the preset's name, %2 what is wrong with it</extracomment>
        <translation>La preimpostazione «%1» non può essere usata: %2</translation>
    </message>
    <message>
        <source>IDS_SHOW_CLIPPING</source>
        <extracomment>Toggle button under the histogram on the adjustment page: marks pure black and pure white pixels on the picture while on (or while J is held)</extracomment>
        <translation>Tagli tonali (J)</translation>
    </message>
    <message>
        <source>IDS_SHOW_BEFORE</source>
        <extracomment>Toggle button under the histogram on the adjustment page: shows the picture without its finishing look while on (or while backslash is held)</extracomment>
        <translation>Prima (\)</translation>
    </message>
    <message>
        <source>IDS_SHOW_BEST_PHOTO</source>
        <extracomment>Toggle button under the histogram on the adjustment page: shows the best-exposed photo of the bracket in place of the picture while on (or while O is held)</extracomment>
        <translation>Foto migliore (O)</translation>
    </message>
    <message>
        <source>IDS_ZOOM_PERCENT</source>
        <extracomment>Beside the zoom slider: the zoom, 100 being actual size</extracomment>
        <translation>%1%</translation>
    </message>
    <message>
        <source>IDS_SAVED_AS</source>
        <extracomment>Bottom bar, for a few seconds after saving: %1 is the file's name</extracomment>
        <translation>Salvata come %1</translation>
    </message>
</context>
<context>
    <name>IQTilesFrame</name>
    <message>
        <source>IDS_ADD_PHOTOS</source>
        <extracomment>Button</extracomment>
        <translation>Aggiungi foto</translation>
    </message>
    <message>
        <source>IDS_DAMAGED</source>
        <extracomment>Tile caption under the thumbnail of a photo whose file is cut short or broken</extracomment>
        <translation>Danneggiata</translation>
    </message>
    <message>
        <source>IDS_NEXT</source>
        <extracomment>Button: starts the merge</extracomment>
        <translation>Avanti</translation>
    </message>
    <message>
        <source>IDS_REMOVE_GHOSTS</source>
        <extracomment>Check box beside Next: regions where something moved between the photos come from one photo</extracomment>
        <translation>Rimuovi fantasmi</translation>
    </message>
    <message>
        <source>IDS_NOTE</source>
        <extracomment>Hint beside the buttons</extracomment>
        <translation>Seleziona almeno 3 foto con esposizioni diverse.</translation>
    </message>
    <message>
        <source>IDS_REMOVE_PHOTOS</source>
        <extracomment>Button: removes the selected tiles from the page, not the files</extracomment>
        <translation>Rimuovi foto</translation>
    </message>
    <message>
        <source>IDS_UNREADABLE</source>
        <extracomment>Tile caption over a photo whose file no picture reader takes (not a picture, or gone)</extracomment>
        <translation>Illeggibile</translation>
    </message>
    <message>
        <source>IDS_UNREADABLE_PHOTOS</source>
        <extracomment>Warning after Next when selected photos cannot be read; %1 is their file names, one a line</extracomment>
        <translation>Queste foto non possono essere lette, perciò non è stato unito nulla:
%1
Toglietele dalla selezione o sostituite i file.</translation>
    </message>
    <message>
        <source>IDS_SELECTED_TOO_FEW</source>
        <extracomment>Hint beside the buttons with one or two tiles selected; %1 selected tiles, %2 all tiles</extracomment>
        <translation>%1 foto selezionate su %2. Selezionatene almeno 3 con esposizioni diverse.</translation>
    </message>
    <message>
        <source>IDS_SELECTED</source>
        <extracomment>Hint beside the buttons with three or more tiles selected; %1 selected tiles, %2 all tiles</extracomment>
        <translation>%1 foto selezionate su %2.</translation>
    </message>
    <message>
        <source>IDS_SET_EXPOSURE</source>
        <extracomment>Tile context menu: type the photo's exposure time</extracomment>
        <translation>Imposta tempo di esposizione…</translation>
    </message>
    <message>
        <source>IDS_CLEAR_EXPOSURE</source>
        <extracomment>Tile context menu: forget the typed exposure time, the EXIF time counts again</extracomment>
        <translation>Cancella tempo di esposizione</translation>
    </message>
    <message>
        <source>IDS_LOAD_EXPOSURE_LIST</source>
        <extracomment>Tile context menu and title of its file dialog: read times from a list of file names and times</extracomment>
        <translation>Carica elenco di esposizioni…</translation>
    </message>
    <message>
        <source>IDS_EXPOSURE_PROMPT</source>
        <extracomment>Label of the exposure time dialog; %1 is the photo's file name</extracomment>
        <translation>Tempo di esposizione di %1 in secondi, per esempio 1/250 o 2:</translation>
    </message>
    <message>
        <source>IDS_BAD_EXPOSURE</source>
        <extracomment>Warning after a typed exposure time that is no time or out of range; %1 is what was typed</extracomment>
        <translation>«%1» non è un tempo di esposizione. Scrivete i secondi, come 1/250, 0.5 o 2, da 1/1000000 a 100000.</translation>
    </message>
    <message>
        <source>IDS_LIST_UNREADABLE</source>
        <extracomment>Warning: the exposure list file cannot be opened; %1 its name, %2 the system's reason</extracomment>
        <translation>Impossibile leggere l’elenco di esposizioni %1: %2</translation>
    </message>
    <message>
        <source>IDS_LIST_BAD_LINE</source>
        <extracomment>Warning: a line of the exposure list is wrong; %1 the list's name, %2 the line number</extracomment>
        <translation>La riga %2 dell’elenco di esposizioni %1 non contiene un nome di file e un tempo in secondi o 1/N (da 1/1000000 a 100000 s).</translation>
    </message>
    <message>
        <source>IDS_LIST_TWICE</source>
        <extracomment>Warning: the exposure list names one photo on two lines; %1 the list's name, %2 the photo</extracomment>
        <translation>L’elenco di esposizioni %1 nomina %2 due volte.</translation>
    </message>
    <message>
        <source>IDS_LIST_MISSING</source>
        <extracomment>Note after loading an exposure list: tiles it gives no time; %1 the list's name, %2 the photos</extracomment>
        <translation>L’elenco di esposizioni %1 non dà alcun tempo per: %2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Open File</source>
        <extracomment>Title of the open dialog</extracomment>
        <translation>Apri file</translation>
    </message>
    <message>
        <source>Save File</source>
        <extracomment>Title of the save dialog</extracomment>
        <translation>Salva file</translation>
    </message>
</context>
<context>
    <name>TellvoxCli</name>
    <message>
        <source>IDS_READ_FAILED</source>
        <extracomment>Command-line tool: merge error, followed by the photo and the reason</extracomment>
        <translation>Impossibile aprire l’immagine selezionata. È danneggiata o non supportata.</translation>
    </message>
    <message>
        <source>IDS_SAME_SIZE</source>
        <extracomment>Command-line tool: merge error, followed by the photo that differs</extracomment>
        <translation>Spiacenti, tutte le foto della serie devono avere la stessa risoluzione.</translation>
    </message>
    <message>
        <source>IDS_ERROR</source>
        <extracomment>Command-line tool: merge error</extracomment>
        <translation>Impossibile creare l’immagine HDR.</translation>
    </message>
    <message>
        <source>IDS_NO_COMMON_AREA</source>
        <extracomment>Command-line tool: merge error</extracomment>
        <translation>Spiacenti, non è stato possibile allineare le foto: sovrapposte non hanno alcuna area in comune.</translation>
    </message>
    <message>
        <source>IDS_NOT_ENOUGH_MEMORY</source>
        <extracomment>Command-line tool: merge error, followed by the estimate</extracomment>
        <translation>Memoria insufficiente per unire queste foto. Usa meno foto o foto più piccole, oppure chiudi altri programmi.</translation>
    </message>
</context>
<context>
    <name>IQFileBrowserFrame</name>
    <message>
        <source>IDS_NO_EXIF_TIME</source>
        <extracomment>Tile: the photo has no exposure time</extracomment>
        <translation>nessun tempo EXIF</translation>
    </message>
</context>
<context>
    <name>QHistogramWidget</name>
    <message>
        <source>IDS_HISTOGRAM_TIP</source>
        <extracomment>Tooltip of the histogram on the adjustment page; %1 and %2 are percentages of the picture's pixels</extracomment>
        <translation>Istogramma dell’immagine mostrata; fare clic per passare dalla luminanza a rosso, verde, blu. Tagliati: %1 % nelle ombre, %2 % nelle luci.</translation>
    </message>
</context>
</TS>
