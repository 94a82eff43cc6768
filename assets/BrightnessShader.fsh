// The texture times the vertex colour with contrast around mid-grey, then brightness added.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform float brightness;
uniform float contrast;

void main() {
    vec4 color = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
    vec3 adjusted = (color.rgb - 0.5) * contrast + 0.5 + brightness;
    gl_FragColor = vec4(clamp(adjusted, 0.0, 1.0), color.a);
}
