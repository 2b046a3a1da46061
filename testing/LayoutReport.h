#pragma once
// What a player sees of the interface at one moment, and the faults a player
// would notice in it. capture() walks the screen canvases in draw order and
// lists every visible text, image and control with its rectangle on the
// screen; check() finds texts that overlap, texts and controls cut by the
// window or by the panel they sit on, controls under the ad banner or under
// another element that takes their clicks, and texts that do not fit their
// box. The screen tour writes the lists into layout.json and prints the faults.
#include <string>
#include <vector>

#include "platform/ui/Rect.h"

namespace spin {

enum class LayoutKind { Text, Image, Button };

struct LayoutElement {
    LayoutKind kind = LayoutKind::Image;
    std::string path;     // object names from the canvas down, joined by '/'
    std::string text;     // a text's content
    int fontSize = 0;     // a text's size in canvas units
    float fontPixels = 0; // ... and on the screen
    Rect rect;            // on the screen in pixels, origin lower-left: a text's ink, anything else its rectangle
    Rect box;             // a text's own rectangle (the box it must fit in); the rectangle for the rest
    bool interactive = false;
    bool covered = false;  // wholly under an opaque element drawn later, or under a blocking backdrop
    bool scrolled = false; // cut by the mask of a scrolling list along the way it scrolls (not a fault)
    Rect mask;             // the mask it is drawn through, when hasMask
    bool hasMask = false;
    std::string panel; // path of the nearest element below it that draws a panel, if any
    Rect panelRect;
    bool brokenWord = false; // a wrapped text broke a line inside a word
    std::string takenBy;     // a control: the path of what a press on it reaches instead, if not itself
    std::string hiddenBy;    // a text: an opaque picture drawn over part of it, if any
    // Filled in by check(): cut by the window, its panel or its mask.
    bool clipped = false;
};

struct LayoutScreen {
    std::string name; // "<screen>-<width>x<height>"
    int width = 0, height = 0;
    std::vector<LayoutElement> elements; // back to front
    bool hasBanner = false;              // the ad banner shows, at bannerRect
    Rect bannerRect;
    std::string bannerPath;
};

namespace layout {

// The screen canvases as they are now (layouts brought up to date first).
LayoutScreen capture(const std::string& name);

// One line per fault, each starting with the screen's name; marks clipped elements.
std::vector<std::string> check(LayoutScreen& screen);

// The screen as a JSON object (rectangles as [x, y, width, height] from the top-left corner).
std::string toJson(const LayoutScreen& screen);

} // namespace layout

} // namespace spin
