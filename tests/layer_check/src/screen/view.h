#include "formats/voice.h"
#include "platform/graphics.h"
#include <SDL.h>
