// Compiled into every executable that links tvx_input, so that the RAW plug-in is registered
// during static initialisation, before the first QImageReader looks for a handler.
#include <QtPlugin>

Q_IMPORT_PLUGIN(QRawPlugin)
