#include "screen/view.h"
#include "effects/echo.h"
#include "sound/load.h"
#include "load_parts.h"
