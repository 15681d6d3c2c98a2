// The preview views that the cards of the floating panels embed, for the views that take them
// all at once.
#pragma once

#include "Floating/Pieces/AnimatedImageView.h"
#include "Floating/Pieces/ImageContentPreview.h"
#include "Floating/Pieces/RichTextPreview.h"
