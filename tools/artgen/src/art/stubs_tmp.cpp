/*
 * Defines addJuice with an empty body, so calling it adds no pictures.
 */
#include "content.hpp"
namespace artgen {






void addJuice(Content&) {}
}
