// Registration of the embedded pictures, sounds and catalogues.
#pragma once

// Makes sure the resource collection linked into the program is registered. The collection
// registers itself before main(); calling this from a static initialiser also keeps a linker
// from dropping it.
void initResources();
