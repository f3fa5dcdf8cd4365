#include <SDL.h>
#include "formats/voice.h"
#include "platform/graphics.h"
