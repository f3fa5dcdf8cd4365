/*
 * Copies a screen rectangle into a malloc'd image, which the SavedArea holds until area_restore
 * draws and frees it.
 */
#include "screen/saved_area.h"

#include <cstdlib>

#include "platform/graphics.h"

SavedArea area_save(const ScreenRect& rect) {
  SavedArea area{rect, std::malloc(gfx_image_size(rect.x1, rect.y1, rect.x2, rect.y2))};
  if (area.image != nullptr) gfx_get_image(rect.x1, rect.y1, rect.x2, rect.y2, area.image);
  return area;
}

void area_restore(SavedArea* area) {
  if (area->image != nullptr) {
    gfx_put_image(area->rect.x1, area->rect.y1, area->image);
    std::free(area->image);
    // A second restore then paints the area black instead of freeing twice.
    area->image = nullptr;
    return;
  }
  gfx_set_fill(COLOUR_BLACK);
  gfx_bar(area->rect.x1, area->rect.y1, area->rect.x2, area->rect.y2);
}
