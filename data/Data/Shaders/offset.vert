// Distortion by a picture: passes the picture's and the background copy's
// texture coordinates and the object's colour on to offset.frag.
#version 120

void main() {
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_TexCoord[1] = gl_MultiTexCoord1;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
