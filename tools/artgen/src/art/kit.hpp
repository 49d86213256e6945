// The shared pieces of art, for modules that draw a bit of everything.
#pragma once

#include "art/buttons.hpp"
#include "art/food.hpp"
#include "art/sweets.hpp"
