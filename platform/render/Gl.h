#pragma once
// OpenGL through libepoxy, for the renderer's own files only: nothing outside
// platform/render includes GL.
#include <epoxy/gl.h>
