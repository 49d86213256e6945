/*
 * Hands out arrays already in the autorelease pool, so keeping one needs a retain.
 */
#include "ve/base/Array.h"

namespace ve {

Array* Array::create()
{
    auto* array = new Array();
    array->autorelease();
    return array;
}

} // namespace ve
