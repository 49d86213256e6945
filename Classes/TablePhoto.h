#pragma once
// The meal table's camera: one picture of the laid table (every dish served, the juice in its cups, the
// children) without the buttons over it, written as a new PNG under "Velmora/" in the user's pictures folder
// and named by the date and time it was taken. An earlier photo is never overwritten.
#include <ctime>
#include <string>
#include <vector>

namespace ve {
class Node;
}

class TablePhoto {
public:
    // "velmora-YYYY-MM-DD_HH-MM-SS.png" for `when` in local time, inside `folder` (ending in '/'); when that
    // name is taken, the first free of "...-2.png", "...-3.png" and so on.
    static std::string nextPath(const std::string& folder, std::time_t when);
    // The folder photos go to: "Velmora/" in the pictures folder.
    static std::string folder();
    // Draws `table` once into a picture of the window's size with `hidden` (the buttons) left out, and
    // writes it. The file written, or empty after one log line saying why.
    static std::string save(ve::Node* table, ve::Node* hidden);

private:
    // Writes the PNG as a file of its own under the next free name in `dir`; the path, or empty after one
    // log line. A file that could only be written in part is removed.
    static std::string writeNew(const std::string& dir, const std::vector<unsigned char>& png);
};
