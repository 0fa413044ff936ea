#pragma once
// Installs the image decoder and text renderer the library draws with, once.
void installJniRenderServices();
