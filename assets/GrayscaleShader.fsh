// The texture times the vertex colour, turned to its luma; alpha is kept.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;

void main() {
    vec4 color = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
    float luma = dot(color.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(vec3(luma), color.a);
}
