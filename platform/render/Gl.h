#pragma once
// OpenGL 3.3 core entry points, straight from the system's GL library (no loader needed with Mesa).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
