#pragma once
// Where the lower layers give the window, its input and the frame, and where they give the
// clocks: each such header once, marked with what it gives and the sources behind it (its
// own .cpp unless named). sim may use neither part (it reads no input and its time is
// game.time), net no window part (its keep-alive clock is kv::steadySeconds). The layer check
// (tests/layers) reads these lines: a layer denied a part may not include these headers nor
// use the symbols their sources define, however it declares them.
#include "core/FrameUpdate.h"       // window
#include "core/Framework.h"         // window: core/Framework.cpp core/Window.cpp
#include "core/Input.h"             // window
#include "core/Keyboard.h"          // window
#include "platform/InputDevices.h"  // window
#include "platform/MessageBox.h"    // window
#include "platform/Startup.h"       // window
#include "platform/WindowControl.h" // window

#include "core/Time.h"              // clock
#include "platform/Clock.h"         // clock
