#pragma once
// Fills the printf-style placeholders of a display text ("%s", "%i", "%d", ...) with ready-made texts.
//
// Display texts come from language files, which may be downloaded copies, so they are never handed to
// printf as a format. Here each conversion takes the next given text as it stands (flags, width and
// precision are read past and not applied), "%%" gives a percent sign, a conversion with no text left
// gives nothing, and a '%' that starts no conversion is copied as it stands. Texts left over are unused.

#include <string>
#include <vector>

std::string fillPlaceholders(const std::string& text, const std::vector<std::string>& values);
