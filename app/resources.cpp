// Registration of the embedded pictures, sounds and catalogues.
#include "app/resources.h"

#include <QtGlobal>

void initResources()
{
    // The collections also register themselves from their own static initialisers, but their
    // order against other initialisers is unspecified; registering twice is harmless.
    Q_INIT_RESOURCE(vesperon_resources);
    Q_INIT_RESOURCE(vesperon_catalogues);
}
