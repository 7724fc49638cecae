// SDL's video subsystem, started on first need on the user-interface thread
// (the listing of the display drivers at start-up, so a program that fails
// before that never touches the display) and shut down by the layer's main.
#pragma once

// 1 once video is up, starting it if need be; 0 when it cannot start.
int EnsureVideo();
// The same on the X server alone (windows of other programs are X windows):
// 0 also when video is up on another display system.
int EnsureX11Video();
int VideoReady();
void ShutdownVideo();

// The display's refresh period in seconds (1/60 when it does not say).
double RefreshPeriod();
