/*
 * Records what is to be made without drawing anything: draw functions are stored and called later.
 * Atlas and AnimationFile methods return the object itself so that calls chain. Content keeps both
 * behind unique_ptr, so the references it hands out stay valid while more are added.
 */
#include "content.hpp"

#include <cstdio>

namespace artgen {

Atlas& Atlas::frame(const std::string& name, int w, int h, DrawFn draw)
{
    frames.push_back(Picture{name, w, h, std::move(draw)});
    return *this;
}

AnimationFile& AnimationFile::plist(const std::string& name)
{
    plists.push_back(name);
    return *this;
}

AnimationFile& AnimationFile::animation(const std::string& name, double delay, std::vector<std::string> frames)
{
    animations.push_back(Animation{name, delay, std::move(frames)});
    return *this;
}

void Content::image(const std::string& path, int w, int h, DrawFn draw)
{
    m_images.push_back(Picture{path, w, h, std::move(draw)});
}

void Content::imageAlone(const std::string& path, int w, int h, DrawFn draw)
{
    m_images.push_back(Picture{path, w, h, std::move(draw), true});
}

Atlas& Content::atlas(const std::string& path, bool trim)
{
    m_atlases.push_back(std::make_unique<Atlas>());
    m_atlases.back()->path = path;
    m_atlases.back()->trim = trim;
    return *m_atlases.back();
}

AnimationFile& Content::animations(const std::string& path)
{
    m_animationFiles.push_back(std::make_unique<AnimationFile>());
    m_animationFiles.back()->path = path;
    return *m_animationFiles.back();
}

void Content::textFile(const std::string& path, std::string text)
{
    m_textFiles.push_back(TextFile{path, std::move(text)});
}

// The pattern must take exactly the int given; both overloads cut the result at 255 characters.
std::string fmt(const char* pattern, int a)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, a);
    return buf;
}

// Both numbers are used in order: "%d_%d" with 2 and 5 gives "2_5".
std::string fmt(const char* pattern, int a, int b)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

} // namespace artgen
