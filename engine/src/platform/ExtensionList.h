#pragma once
// Whether a space-separated list of extension names (EGL's and GL's) holds a name, whole.
#include <cstring>

namespace ve {

inline bool hasExtension(const char* list, const char* name)
{
    if (!list)
        return false;
    std::size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + length, name))
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0'))
            return true;
    return false;
}

} // namespace ve
