#pragma once
// Installs the image decoder and text renderer the library draws with (the
// portable ones: libpng, libjpeg, FreeType + HarfBuzz), once, after the
// resource search path is set.
void installJniRenderServices();
