#!/usr/bin/env python3
"""Draws the mascot, a friendly sitting cat, and writes its three animations.

    tools/lottie/cat.py [OUT_DIR]     (default: assets/lottie)

The cat is drawn once, in its own coordinates (origin on the ground between
its paws, y up the screen is negative), from the shapes below. Each animation
is a pose: a set of functions of the frame number (breathing, blink, tail,
ears, head tilt, body shift) that the drawing turns into keyframes.

cat_connected.json must match the client's flag ball: a 1070 x 456 frame, 30
frames per second, 121 frames, the ball at rest centred at (361, 336) with a
diameter of 102 and moving along ball_centre() below. The ball is not drawn;
the cat's paw rests on it and follows it.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from lottie import (animated_path, animation, ellipse, group, layer, line, moving, path, sampled,  # noqa: E402
                    shape, solid, write)

PRIMARY = "#4FBCB6"
SECONDARY = "#3AA39D"
DARK = "#111827"
WHITE = "#FFFFFF"
SHADOW = "#E5E7EB"
WHISKER = "#9CA3AF"
PAW_LINE = "#C9D1DA"

# The shoulder of the cat's right front leg (the viewer's left), in body coordinates.
SHOULDER = (-52, -150)
NECK = (0, -205)


class Pose:
    """Functions of the frame; each returns the value of one joint."""

    def __init__(self, **joints):
        self.shift = joints.get("shift", lambda f: (0, 0))          # body offset
        self.lean = joints.get("lean", lambda f: 0)                 # body rotation, degrees
        self.breathe = joints.get("breathe", lambda f: 100)         # body height, percent
        self.head_tilt = joints.get("head_tilt", lambda f: 0)       # degrees
        self.head_bob = joints.get("head_bob", lambda f: 0)         # units down
        self.ear_left = joints.get("ear_left", lambda f: 0)         # degrees
        self.ear_right = joints.get("ear_right", lambda f: 0)
        self.ear_lift = joints.get("ear_lift", lambda f: 100)       # ear height, percent
        self.blink = joints.get("blink", lambda f: 100)             # eye height, percent
        self.look = joints.get("look", lambda f: (0, 0))            # eye highlight offset
        self.tail = joints.get("tail", lambda f: 0)                 # degrees


def ease_wave(frame, period, phase=0.0):
    """A smooth -1..1 swing over `period` frames."""
    return math.sin(2 * math.pi * (frame / period + phase))


def blink_at(frame, starts, length=6):
    """Eye height in percent: closes and opens over `length` frames from each start."""
    for start in starts:
        d = frame - start
        if 0 <= d <= length:
            return round(100 - 90 * math.sin(math.pi * d / length))
    return 100


def mirror(points):
    return [(-p[0], p[1]) + tuple((-t[0], t[1]) for t in p[2:]) for p in points]


# ---- the drawing -------------------------------------------------------------------------------

def tail(pose, last, step):
    base = (80, -40)
    outline = path([base + ((0, 0), (52, 0)), (166, -112, (0, 52), (0, -46)), (136, -186, (26, 6))], closed=False)
    return group("tail", [shape("tail", [outline], stroke=line(SECONDARY, 30))],
                 anchor=base, position=base, rotation=sampled(pose.tail, last, step))


def ear(side, pose, last, step):
    outer = [(-130, -312, (0, 12), (-4, -40)), (-116, -448, (-12, -2), (12, 4)), (-34, -384, (-18, -18), (0, 0))]
    inner = [(-110, -340), (-106, -420, (-6, -2), (8, 2)), (-56, -376)]
    if side > 0:
        outer, inner = mirror(outer), mirror(inner)
    base = (side * 84, -360)
    turn = pose.ear_right if side > 0 else pose.ear_left
    return group("ear", [shape("outer", [path(outer)], solid(PRIMARY)),
                         shape("inner", [path(inner)], solid(WHITE, 55))],
                 anchor=base, position=base, rotation=sampled(lambda f: side * turn(f), last, step),
                 scale=sampled(lambda f: [100, pose.ear_lift(f)], last, step))


def eye(side, pose, last, step):
    centre = (side * 56, -300)
    look = pose.look
    shine = shape("shine", [ellipse((6, -11), (14, 14))], solid(WHITE))
    return group("eye", [
        shape("ball", [ellipse(centre, (38, 48))], solid(DARK)),
        group("shine", [moving("glance", [shine], (look, last, list(range(0, last, step)) + [last]))],
              position=centre),
        shape("glint", [ellipse((centre[0] - 7, centre[1] + 10), (6, 6))], solid(WHITE)),
    ], anchor=centre, position=centre, scale=sampled(lambda f: [100, pose.blink(f)], last, 1))


def head(pose, last, step):
    left_whiskers = [[(-96, -262), (-152, -274, (18, 2))], [(-96, -250), (-150, -244, (18, -4))]]
    whiskers = [path(w, closed=False) for w in left_whiskers + [mirror(w) for w in left_whiskers]]
    mouth = path([(-20, -251, (0, 0), (3, 9)), (0, -259, (-7, 10), (7, 10)), (20, -251, (-3, 9))], closed=False)
    stripes = [path([(x, -404), (x * 0.8, -380)], closed=False) for x in (-24, 0, 24)]
    at = list(range(0, last, step)) + [last]
    tilted = group("tilted", [
        ear(-1, pose, last, step), ear(1, pose, last, step),
        shape("face", [ellipse((0, -300), (276, 214))], solid(PRIMARY)),
        shape("stripes", stripes, stroke=line(SECONDARY, 9)),
        shape("muzzle", [ellipse((-27, -256), (66, 48)), ellipse((27, -256), (66, 48))], solid(WHITE)),
        eye(-1, pose, last, step), eye(1, pose, last, step),
        shape("nose", [path([(-12, -281, (0, 0), (0, -4)), (12, -281, (0, -4)), (0, -266, (6, 0), (-6, 0))])],
              solid(DARK)),
        shape("mouth", [mouth], stroke=line(DARK, 4.5)),
        shape("whiskers", whiskers, stroke=line(WHISKER, 3)),
    ], anchor=NECK, position=NECK, rotation=sampled(pose.head_tilt, last, step))
    return moving("head", [tilted], (lambda f: (0, pose.head_bob(f)), last, at))


def front_paw(x):
    return group("paw", [
        shape("paw", [ellipse((x, -14), (60, 34))], solid(WHITE)),
        shape("toes", [path([(x - 9, -22), (x - 9, -10)], closed=False), path([(x + 9, -22), (x + 9, -10)], closed=False)],
              stroke=line(PAW_LINE, 3)),
    ])


def body(pose, last, step, reaching):
    outline = [(0, -212, (-58, 0), (58, 0)), (102, -70, (0, -80), (0, 46)),
               (0, -2, (60, 0), (-60, 0)), (-102, -70, (0, 46), (0, -80))]
    parts = [
        shape("haunches", [ellipse((-82, -46), (112, 92)), ellipse((82, -46), (112, 92))], solid(SECONDARY)),
        shape("body", [path(outline)], solid(PRIMARY)),
        shape("belly", [ellipse((0, -82), (112, 134))], solid(WHITE)),
        shape("collar", [path([(-54, -192, (0, 0), (18, 14)), (54, -192, (-18, 14))], closed=False)],
              stroke=line(SECONDARY, 14)),
        shape("tag", [ellipse((0, -172), (26, 26))], solid(WHITE), line(SECONDARY, 4)),
        front_paw(38),
    ]
    if not reaching:
        parts.append(front_paw(-38))
    parts.append(head(pose, last, step))
    return group("body", parts, rotation=sampled(pose.lean, last, step),
                 scale=sampled(lambda f: [100, pose.breathe(f)], last, step))


def cat(pose, last, step, origin, size=100, reaching=False):
    """The whole cat, standing on `origin` of the frame, at `size` percent."""
    at = list(range(0, last, step)) + [last]
    mover = moving("mover", [shape("shadow", [ellipse((0, 0), (300, 30))], solid(SHADOW)),
                             tail(pose, last, step), body(pose, last, step, reaching)], (pose.shift, last, at))
    return group("cat", [mover], position=origin, scale=[size, size])


def body_point(pose, frame, point, origin, size):
    """Where a point of the body coordinates lands in the frame."""
    s = size / 100
    x, y = point[0], point[1] * pose.breathe(frame) / 100
    a = math.radians(pose.lean(frame))
    x, y = x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)
    dx, dy = pose.shift(frame)
    return (origin[0] + s * (x + dx), origin[1] + s * (y + dy))


# ---- the animations ----------------------------------------------------------------------------

def idle():
    """Calm: slow breathing, one blink, a lazy tail, an ear twitch. 3 s loop."""
    n = 90
    pose = Pose(breathe=lambda f: 100 + 1.6 * (1 - math.cos(2 * math.pi * f / n)) / 2,
                head_bob=lambda f: 3 * (1 - math.cos(2 * math.pi * f / n)) / 2,
                head_tilt=lambda f: 2 * ease_wave(f, n),
                blink=lambda f: blink_at(f, [52]),
                tail=lambda f: 7 * ease_wave(f, n),
                ear_right=lambda f: -8 * math.sin(math.pi * (f - 20) / 8) if 20 <= f <= 28 else 0)
    return animation("cat_idle", 512, 512, 30, n, [layer(1, "cat", [cat(pose, n, 3, (244, 476))], n)])


def connecting():
    """Expectant: ears up and turning, head tilting side to side, quick tail flicks,
    bouncy breathing, wide eyes that glance around. 2 s loop."""
    n = 60
    pose = Pose(breathe=lambda f: 100 + 2.5 * (1 - math.cos(4 * math.pi * f / n)) / 2,
                head_bob=lambda f: -4 * (1 - math.cos(4 * math.pi * f / n)) / 2,
                head_tilt=lambda f: 8 * ease_wave(f, n),
                ear_lift=lambda f: 112,
                ear_left=lambda f: 6 * ease_wave(f, n / 2),
                ear_right=lambda f: 6 * ease_wave(f, n / 2, 0.5),
                look=lambda f: (round(5 * ease_wave(f, n), 1), -3),
                blink=lambda f: blink_at(f, [38], 5),
                tail=lambda f: 14 * ease_wave(f, n / 2))
    return animation("cat_connecting", 512, 512, 30, n, [layer(1, "cat", [cat(pose, n, 2, (246, 490), 92)], n)])


BALL_REST = (361, 336)
BALL_RADIUS = 51
FRAMES = 121


def ball_centre(frame):
    """The client's ball path at frame/121 of the loop: at rest, then 309 units to the left and back."""
    t = frame / FRAMES
    if t < 63 / 121 or t > 117 / 121:
        return BALL_REST
    p = (t - 63 / 121) / (54 / 121)
    return (361 - (1 - math.cos(2 * math.pi * p)) * 0.5 * 309, 336)


def connected():
    """Playing: the paw rests on the ball, the cat wiggles before the push, then
    paw and cat follow the ball to the left and back. One loop = 121 frames."""
    n = FRAMES
    origin, size = (560, 387), 78

    def reach(f):  # 0 at rest, 1 when the ball is furthest left
        return (BALL_REST[0] - ball_centre(f)[0]) / 309

    pose = Pose(shift=lambda f: (round(-300 * reach(f), 1), 0),
                lean=lambda f: round(-9 * reach(f) + (1.5 * ease_wave(f, 16) if 36 <= f < 60 else 0), 2),
                breathe=lambda f: 100 + 1.5 * (1 - math.cos(2 * math.pi * f / n)) / 2,
                head_tilt=lambda f: round(-7 - 4 * reach(f), 2),
                ear_lift=lambda f: 108,
                ear_left=lambda f: -6 * reach(f),
                look=lambda f: (-5, 2),
                blink=lambda f: blink_at(f, [14]),
                tail=lambda f: round(10 * ease_wave(f, 40) + 12 * reach(f), 2))

    def paw(f):
        cx, cy = ball_centre(f)
        press = 4 * math.sin(math.pi * (f - 24) / 10) if 24 <= f <= 34 else 0
        return (cx + 30, cy - 50 + press)

    motion = list(range(60, n + 1, 2)) + [n] + list(range(0, 60, 3))
    arm_frames = sorted(set(motion))

    def arm_points(f):
        sx, sy = body_point(pose, f, SHOULDER, origin, size)
        px, py = paw(f)
        bend = (px - sx) * 0.35
        return [(sx, sy, (0, 0), (bend, -18)), (px + 6, py, (-bend * 0.6, -22), (0, 0))]

    arm = animated_path(arm_points, n, arm_frames, closed=False)
    paw_items = [shape("arm", [arm], stroke=line(PRIMARY, 40 * size / 100)),
                 moving("paw", [shape("paw", [ellipse((0, 0), (56, 40))], solid(WHITE)),
                                shape("toes", [path([(-9, -8), (-9, 5)], closed=False),
                                               path([(9, -8), (9, 5)], closed=False)], stroke=line(PAW_LINE, 3))],
                        (paw, n, arm_frames))]
    return animation("cat_connected", 1070, 456, 30, n, [
        layer(1, "cat", [cat(pose, n, 3, origin, size, reaching=True)], n),
        layer(2, "paw", paw_items, n),
    ])


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "lottie")
    os.makedirs(out, exist_ok=True)
    for name, make in (("cat_idle", idle), ("cat_connecting", connecting), ("cat_connected", connected)):
        write(make(), os.path.join(out, name + ".json"))


if __name__ == "__main__":
    main()
