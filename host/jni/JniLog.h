#pragma once
// The library's log, turned on when it is loaded: warnings and errors, as
// lumo-launcher shows them. On Android they go to logcat (tag "lumo"), since
// an app's stderr goes nowhere; elsewhere to stderr.
void startJniLog();
