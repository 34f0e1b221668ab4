#!/usr/bin/env python3
"""Draws the editor's images (splash, window icon, log levels, asset kinds) into Images/.

Only the standard library is used: shapes are signed-distance functions with one pixel of
analytic anti-aliasing, blended source-over into an RGBA canvas and written as PNG.
Run it again after changing a drawing and commit the PNGs with it:
    python3 Editor/Resources/generate_images.py
"""

import math
import os
import struct
import zlib

OUTPUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Images")


# --- PNG output ---------------------------------------------------------------------------------


def write_png(path, width, height, rgba_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


# --- Canvas -------------------------------------------------------------------------------------


def hex_color(text, alpha=1.0):
    text = text.lstrip("#")
    return tuple(int(text[i : i + 2], 16) / 255.0 for i in (0, 2, 4)) + (alpha,)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[(0.0, 0.0, 0.0, 0.0)] * width for _ in range(height)]

    def blend(self, x, y, color, coverage):
        alpha = color[3] * coverage
        if alpha <= 0.0:
            return
        dr, dg, db, da = self.pixels[y][x]
        out_alpha = alpha + da * (1.0 - alpha)
        if out_alpha <= 0.0:
            return
        keep = da * (1.0 - alpha)
        self.pixels[y][x] = (
            (color[0] * alpha + dr * keep) / out_alpha,
            (color[1] * alpha + dg * keep) / out_alpha,
            (color[2] * alpha + db * keep) / out_alpha,
            out_alpha,
        )

    def fill(self, distance, paint, bounds=None):
        """Fills where distance(x, y) < 0; paint is a colour or a function of (x, y)."""
        x0, y0, x1, y1 = bounds or (0, 0, self.width, self.height)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.width, int(math.ceil(x1))), min(self.height, int(math.ceil(y1)))
        for y in range(y0, y1):
            py = y + 0.5
            for x in range(x0, x1):
                px = x + 0.5
                coverage = 0.5 - distance(px, py)
                if coverage <= 0.0:
                    continue
                color = paint(px, py) if callable(paint) else paint
                self.blend(x, y, color, min(1.0, coverage))

    def save(self, name):
        rows = []
        for row in self.pixels:
            line = []
            for r, g, b, a in row:
                line.extend(int(round(max(0.0, min(1.0, c)) * 255)) for c in (r, g, b, a))
            rows.append(line)
        write_png(os.path.join(OUTPUT_DIR, name), self.width, self.height, rows)


# --- Shapes (signed distances in pixels, negative inside) ---------------------------------------


def circle(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) - radius


def ring(cx, cy, radius, thickness):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) - thickness / 2.0


def rounded_rect(x0, y0, x1, y1, radius):
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - radius, (y1 - y0) / 2.0 - radius

    def distance(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius

    return distance


def segment(ax, ay, bx, by, thickness):
    dx, dy = bx - ax, by - ay
    length_sq = dx * dx + dy * dy or 1e-9

    def distance(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length_sq))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - thickness / 2.0

    return distance


def polygon(points):
    """Convex or concave polygon, points in order."""

    def distance(x, y):
        best = float("inf")
        inside = False
        count = len(points)
        for i in range(count):
            ax, ay = points[i]
            bx, by = points[(i + 1) % count]
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            best = min(best, math.hypot(x - ax - t * dx, y - ay - t * dy))
            if (ay > y) != (by > y) and x < ax + (y - ay) * dx / (by - ay):
                inside = not inside
        return -best if inside else best

    return distance


def union(*shapes):
    return lambda x, y: min(shape(x, y) for shape in shapes)


def subtract(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def vertical_gradient(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, (y - y0) / (y1 - y0))


# --- Images -------------------------------------------------------------------------------------

BLUE = hex_color("#2a82da")
LIGHT_BLUE = hex_color("#7fb8ee")
WHITE = hex_color("#f4f6fa")


def draw_z(canvas, x0, y0, size, thickness, color):
    """The engine's mark: a Z of three strokes."""
    left, right = x0 + size * 0.2, x0 + size * 0.8
    top, bottom = y0 + size * 0.24, y0 + size * 0.76
    canvas.fill(
        union(
            segment(left, top, right, top, thickness),
            segment(right, top, left, bottom, thickness),
            segment(left, bottom, right, bottom, thickness),
        ),
        color,
    )


def app_icon():
    size = 128
    canvas = Canvas(size, size)
    canvas.fill(
        rounded_rect(4, 4, size - 4, size - 4, 24),
        vertical_gradient(hex_color("#3a8ee6"), hex_color("#143a66"), 4, size - 4),
    )
    canvas.fill(ring(size / 2, size / 2, size * 0.40, 3), hex_color("#ffffff", 0.18))
    draw_z(canvas, 0, 0, size, 13, WHITE)
    canvas.save("app-icon.png")


def splash():
    width, height = 640, 400
    canvas = Canvas(width, height)
    horizon = 250.0
    canvas.fill(lambda x, y: -1.0, vertical_gradient(hex_color("#10141d"), hex_color("#24324a"), 0, horizon))
    canvas.fill(lambda x, y: horizon - y, vertical_gradient(hex_color("#18223a"), hex_color("#0b0e14"), horizon, height))

    # A floor grid in perspective towards a vanishing point on the horizon.
    vanish_x = width / 2.0
    for i in range(-14, 15):
        end_x = vanish_x + i * 70.0
        canvas.fill(segment(vanish_x + i * 6.0, horizon, end_x, height + 40, 1.2), hex_color("#2a82da", 0.28))
    depth = 1.0
    while True:
        y = horizon + 160.0 / depth
        if y < horizon + 3:
            break
        if y < height:
            fade = min(1.0, (y - horizon) / 120.0)
            canvas.fill(segment(0, y, width, y, 1.2), hex_color("#2a82da", 0.3 * fade))
        depth += 0.6

    # A shaded sphere resting on the floor, with its reflection below it.
    cx, cy, radius = width / 2.0, 196.0, 58.0
    light = (-0.5, -0.6, 0.62)
    norm = math.sqrt(sum(c * c for c in light))
    light = tuple(c / norm for c in light)

    def sphere_paint(x, y, mirrored=False):
        nx, ny = (x - cx) / radius, (y - cy) / radius
        if mirrored:
            ny = -ny
        nz = math.sqrt(max(0.0, 1.0 - nx * nx - ny * ny))
        diffuse = max(0.0, nx * light[0] + ny * light[1] + nz * light[2])
        half = (light[0], light[1], light[2] + 1.0)
        half_len = math.sqrt(sum(c * c for c in half))
        specular = max(0.0, (nx * half[0] + ny * half[1] + nz * half[2]) / half_len) ** 40
        rim = (1.0 - nz) ** 3 * 0.6
        base = mix(hex_color("#0f2c52"), hex_color("#4aa3ff"), diffuse)
        color = mix(base, WHITE, specular + rim * 0.4)
        return color

    reflection_cy = 2 * (cy + radius) - cy
    canvas.fill(
        circle(cx, reflection_cy, radius),
        lambda x, y: sphere_paint(x, 2 * (cy + radius) - y, True)[:3] + (0.22 * max(0.0, 1.0 - (y - cy - radius) / (radius * 1.6)),),
        (cx - radius - 2, cy + radius, cx + radius + 2, reflection_cy + radius + 2),
    )
    canvas.fill(circle(cx, cy, radius), sphere_paint, (cx - radius - 2, cy - radius - 2, cx + radius + 2, cy + radius + 2))

    # Rays from a light in the upper left to the sphere, like a path tracer's debug view.
    source = (92.0, 128.0)
    for target in ((cx - 40, cy - 34), (cx - 52, cy - 8), (cx - 30, cy - 50)):
        canvas.fill(segment(source[0], source[1], target[0], target[1], 1.4), hex_color("#ffd27a", 0.55))
    canvas.fill(circle(*source, 6.0), hex_color("#ffd27a"))
    canvas.fill(ring(*source, 11.0, 1.5), hex_color("#ffd27a", 0.5))
    canvas.save("splash.png")


def level_icon(name, background, draw_symbol, shape="circle"):
    size = 40
    canvas = Canvas(size, size)
    if shape == "circle":
        canvas.fill(circle(20, 20, 17.5), background)
    else:
        canvas.fill(polygon([(20, 3), (38, 36), (2, 36)]), background)
    draw_symbol(canvas)
    canvas.save(name)


def log_symbol(canvas):
    canvas.fill(circle(20, 12, 2.8), WHITE)
    canvas.fill(segment(20, 18.5, 20, 29, 5), WHITE)


def warning_symbol(canvas):
    dark = hex_color("#2b2100")
    canvas.fill(segment(20, 14, 20, 25, 4.5), dark)
    canvas.fill(circle(20, 31, 2.5), dark)


def error_symbol(canvas):
    canvas.fill(union(segment(13, 13, 27, 27, 5), segment(27, 13, 13, 27, 5)), WHITE)


def asset_canvas():
    return Canvas(64, 64)


def page(canvas, color):
    """A sheet with a folded corner, the base of the file icons."""
    canvas.fill(polygon([(12, 4), (40, 4), (52, 16), (52, 60), (12, 60)]), color)
    canvas.fill(polygon([(40, 4), (52, 16), (40, 16)]), hex_color("#ffffff", 0.45))


def label(canvas, text_strokes, color):
    for stroke in text_strokes:
        canvas.fill(segment(*stroke, 3), color)


def folder_icon():
    canvas = asset_canvas()
    canvas.fill(rounded_rect(4, 10, 30, 22, 3), hex_color("#c98a1b"))
    canvas.fill(rounded_rect(4, 16, 60, 56, 4), vertical_gradient(hex_color("#f2b53a"), hex_color("#d9951f"), 16, 56))
    canvas.save("folder.png")


def file_icon():
    canvas = asset_canvas()
    page(canvas, hex_color("#c8ced8"))
    for y in (26, 34, 42, 50):
        canvas.fill(segment(19, y, 45, y, 2.5), hex_color("#7b8594"))
    canvas.save("file.png")


def shader_icon():
    canvas = asset_canvas()
    page(canvas, hex_color("#6f5bd3"))
    # Angle brackets around a slash: source code.
    label(canvas, [(25, 26, 18, 34), (18, 34, 25, 42), (39, 26, 46, 34), (46, 34, 39, 42), (35, 24, 29, 44)], WHITE)
    canvas.save("hlsl.png")


def model_icon():
    canvas = asset_canvas()
    top = [(32, 6), (56, 18), (32, 30), (8, 18)]
    left = [(8, 18), (32, 30), (32, 58), (8, 46)]
    right = [(32, 30), (56, 18), (56, 46), (32, 58)]
    canvas.fill(polygon(top), hex_color("#9fd0ff"))
    canvas.fill(polygon(left), hex_color("#2a82da"))
    canvas.fill(polygon(right), hex_color("#1a5a9c"))
    canvas.save("3d-model.png")


def texture_icon():
    canvas = asset_canvas()
    canvas.fill(rounded_rect(6, 8, 58, 56, 4), hex_color("#3c4a5e"))
    canvas.fill(rounded_rect(10, 12, 54, 52, 2), hex_color("#87c6f0"))
    canvas.fill(circle(42, 22, 5), hex_color("#ffe07a"))
    canvas.fill(polygon([(10, 52), (26, 30), (38, 44), (44, 38), (54, 52)]), hex_color("#3d8b4f"))
    canvas.save("texture.png")


def material_icon():
    canvas = asset_canvas()
    cx, cy, radius = 32.0, 32.0, 26.0

    def paint(x, y):
        nx, ny = (x - cx) / radius, (y - cy) / radius
        nz = math.sqrt(max(0.0, 1.0 - nx * nx - ny * ny))
        light = max(0.0, -0.5 * nx - 0.6 * ny + 0.62 * nz)
        return mix(mix(hex_color("#5a1f0e"), hex_color("#e0663a"), light), WHITE, light**30)

    canvas.fill(circle(cx, cy, radius), paint)
    canvas.save("material.png")


def scene_icon():
    canvas = asset_canvas()
    canvas.fill(rounded_rect(4, 8, 60, 56, 5), vertical_gradient(hex_color("#24324a"), hex_color("#10141d"), 8, 56))
    canvas.fill(polygon([(8, 50), (24, 30), (36, 42), (42, 36), (56, 50)]), hex_color("#2a82da"))
    canvas.fill(circle(44, 22, 6), hex_color("#ffd27a"))
    canvas.save("scene.png")


def main():
    os.makedirs(OUTPUT_DIR, exist_ok=True)
    app_icon()
    splash()
    level_icon("log.png", hex_color("#5b7fa6"), log_symbol)
    level_icon("warning.png", hex_color("#f2b53a"), warning_symbol, shape="triangle")
    level_icon("error.png", hex_color("#d9443a"), error_symbol)
    folder_icon()
    file_icon()
    shader_icon()
    model_icon()
    texture_icon()
    material_icon()
    scene_icon()


if __name__ == "__main__":
    main()
