#include "JniRenderServices.h"

#include "engine/render/RenderServices.h"

void installJniRenderServices() { engine::RenderServices::install(); }
