// The minimal G-buffer's vertex shader: the mesh vertex placed in the world and on screen.
#version 460

layout(location = 0) in vec3 position;
layout(location = 2) in vec3 normal;
layout(push_constant) uniform Draw
{
    layout(row_major) mat4 viewProjection;
    layout(row_major) mat4 model;
}
draw;

layout(location = 0) out vec3 worldPosition;
layout(location = 1) out vec3 worldNormal;

void main()
{
    const vec4 world = draw.model * vec4(position, 1.0);
    worldPosition = world.xyz;
    worldNormal = mat3(draw.model) * normal;
    gl_Position = draw.viewProjection * world;
}
