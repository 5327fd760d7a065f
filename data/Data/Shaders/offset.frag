// Distortion by a picture: shows the copy of what lies behind the object,
// shifted at each pixel by the picture's red channel times "width" pixels
// across and its green channel times "height" pixels down. The picture's
// alpha, times the object's, shapes where the distortion shows.
#version 120

uniform sampler2D texture;             // the picture, unit 0
uniform sampler2D background_texture;  // the copy of the frame behind it, unit 1
uniform vec2 texture_size;             // 1 / picture width, 1 / picture height
uniform float width;                   // largest shift across, in pixels
uniform float height;                  // largest shift down, in pixels

void main() {
    vec4 picture = texture2D(texture, gl_TexCoord[0].st);
    vec2 shift = vec2(picture.r * width, picture.g * height) * texture_size;
    vec4 behind = texture2D(background_texture, gl_TexCoord[1].st + shift);
    gl_FragColor = vec4(behind.rgb, picture.a * gl_Color.a);
}
