#include "settings/UpdateVersionDialog.h"

bool UpdateVersionDialog::init() { return engine::Layer::init(); }
