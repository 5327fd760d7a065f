// Generated font records.
#include "graphics/font/font_table.h"

const FontInfo font_table[kFontTableSize] = {
    {"Lucida Sans Unicode", 10, 0, 0, 0},  // 1: ErrorMessage_146
    {"Times New Roman", 10, 0, 0, 0},      // 2: ItemUsageInfo_136, SpeechBubbleText_137,
                                           //    BlockedTransferExplanation_138
    {"Arial", 10, 0, 0, 0},                // 3: QuorvaleSettings_12
    {"Times New Roman", 10, 1, 0, 0},      // 4: PlayerItems_86, TextObject_113
    {"Times New Roman", 10, 1, 0, 0},      // 5: Item_139
    {"Times New Roman", 10, 0, 1, 0},      // 6: ContainerItems_87
};
