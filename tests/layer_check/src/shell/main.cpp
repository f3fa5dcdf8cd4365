#include "platform/backend.h"
#include "sound/load.h"
#include "effects/echo.h"
#include "platform/sdl2/window.h"
