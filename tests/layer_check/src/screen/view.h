#include "platform/graphics.h"
#include <SDL.h>
