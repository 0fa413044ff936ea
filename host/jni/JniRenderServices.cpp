#include "host/jni/JniRenderServices.h"

#include "engine/portable/PortableServices.h"

// Fonts come from the resource folder's "fonts", then the box's and the
// machine's font folders, so the search path must be set first.
void installJniRenderServices() { engine::PortableServices::install(); }
