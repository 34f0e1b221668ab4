// The minimal G-buffer's fragment shader: world position, world normal and the reflection mask.
#version 460

layout(location = 0) in vec3 worldPosition;
layout(location = 1) in vec3 worldNormal;

layout(location = 0) out vec4 position;
layout(location = 1) out vec4 normal;
layout(location = 2) out uint mask;

void main()
{
    position = vec4(worldPosition, 1.0);
    normal = vec4(normalize(worldNormal), 0.0);
    mask = 1u;
}
