// The title window that asks for the card's I/O base at every start.
#pragma once

void title_screen();
