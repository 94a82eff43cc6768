// The texture times the vertex colour shifted in hue (a fraction of a turn), saturation and lightness.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform float hue_value;
uniform float saturation_value;
uniform float lightness_value;

vec3 rgbToHsl(vec3 c) {
    float maxC = max(max(c.r, c.g), c.b);
    float minC = min(min(c.r, c.g), c.b);
    float l = (maxC + minC) * 0.5;
    float chroma = maxC - minC;
    if (chroma <= 0.0) {
        return vec3(0.0, 0.0, l);
    }
    float s = chroma / (1.0 - abs(2.0 * l - 1.0));
    float h;
    if (maxC == c.r) {
        h = mod((c.g - c.b) / chroma, 6.0);
    } else if (maxC == c.g) {
        h = (c.b - c.r) / chroma + 2.0;
    } else {
        h = (c.r - c.g) / chroma + 4.0;
    }
    return vec3(fract(h / 6.0), s, l);
}

vec3 hslToRgb(vec3 hsl) {
    vec3 rgb = clamp(abs(mod(hsl.x * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
    float chroma = (1.0 - abs(2.0 * hsl.z - 1.0)) * hsl.y;
    return (rgb - 0.5) * chroma + hsl.z;
}

void main() {
    vec4 color = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
    vec3 hsl = rgbToHsl(color.rgb);
    hsl.x = fract(hsl.x + hue_value);
    hsl.y = clamp(hsl.y + saturation_value, 0.0, 1.0);
    hsl.z = clamp(hsl.z + lightness_value, 0.0, 1.0);
    gl_FragColor = vec4(clamp(hslToRgb(hsl), 0.0, 1.0), color.a);
}
