"""A jointed stick-and-shape figure shared by the hero and the guards.

A pose gives joint angles in degrees: 0 is straight down, positive swings
toward +x (the way the figure faces). Legs have a thigh angle and a knee bend
(the shin swings back by the bend); arms have a shoulder angle and an elbow
bend. The figure is placed so that its lowest foot touches the ground line.
"""

import math
from dataclasses import dataclass, field

from ..draw import OUTLINE, Canvas, shade


def _dir(deg):
    a = math.radians(deg)
    return math.sin(a), math.cos(a)


def joint(x, y, deg, length):
    dx, dy = _dir(deg)
    return x + dx * length, y + dy * length


@dataclass
class Pose:
    leg_front: float = 0.0       # thigh angles
    leg_back: float = 0.0
    knee_front: float = 0.0      # knee bends
    knee_back: float = 0.0
    arm_front: float = 0.0       # shoulder angles
    arm_back: float = 0.0
    elbow_front: float = 0.0     # elbow bends (forearm swings forward by it)
    elbow_back: float = 0.0
    lean: float = 0.0            # torso lean, degrees forward
    lift: float = 0.0            # extra height above the ground (jumps)
    look: float = 1.0            # 1 facing right, 0 front, -1 left (head only)
    blink: bool = False
    mouth: str = "line"          # line, open, smile, frown, o
    brows: str = "none"          # none, angry, up, worried
    mark: str = ""               # "!" or "?" beside the head
    crouch: float = 0.0          # 0..1: lowers the hips by bending both knees
    extra: dict = field(default_factory=dict)


def walk_pose(t, stride=28.0, knee=38.0, swing=30.0, lean=0.0):
    """The pose of a walk cycle at phase t (0..1)."""
    p = 2 * math.pi * t
    s = math.sin(p)
    return Pose(
        leg_front=stride * s,
        leg_back=-stride * s,
        knee_front=knee * max(0.0, -math.cos(p)) + 6,
        knee_back=knee * max(0.0, math.cos(p)) + 6,
        arm_front=-swing * s,
        arm_back=swing * s,
        elbow_front=20 + 10 * max(0.0, -s),
        elbow_back=20 + 10 * max(0.0, s),
        lean=lean,
        lift=1.2 * abs(math.cos(p)),
    )


class Figure:
    """Draws one kind of character; subclasses give proportions and parts."""

    w = 64
    h = 64
    thigh = 9.0
    shin = 9.0
    leg_width = 6.0
    upper_arm = 8.0
    forearm = 7.0
    arm_width = 5.0
    torso_h = 16.0
    torso_w = 18.0
    head_r = 9.0
    neck = 2.0
    skin = (242, 194, 155)
    cx = 32.0

    # -- skeleton --------------------------------------------------------
    def skeleton(self, pose):
        """Joint positions with the hip at (0, 0)."""
        k = {}
        crouch_bend = 70 * pose.crouch
        lf, lb = pose.leg_front + crouch_bend * 0.6, pose.leg_back + crouch_bend * 0.6
        kf, kb = pose.knee_front + crouch_bend, pose.knee_back + crouch_bend
        for name, a, bend, dx in (("f", lf, kf, 2.0), ("b", lb, kb, -2.0)):
            hip = (dx, 0.0)
            knee = joint(hip[0], hip[1], a, self.thigh)
            foot = joint(knee[0], knee[1], a - bend, self.shin)
            k["hip_" + name], k["knee_" + name], k["foot_" + name] = hip, knee, foot
        la = math.radians(pose.lean)
        top = (math.sin(la) * self.torso_h, -math.cos(la) * self.torso_h)
        k["shoulder"] = (top[0] * 0.92, top[1] * 0.92 + 2)
        k["neck"] = top
        hr = self.head_r
        k["head"] = (top[0] + math.sin(la) * (hr + self.neck), top[1] - math.cos(la) * (hr + self.neck))
        for name, a, bend in (("f", pose.arm_front, pose.elbow_front), ("b", pose.arm_back, pose.elbow_back)):
            s = k["shoulder"]
            elbow = joint(s[0], s[1], a + pose.lean, self.upper_arm)
            hand = joint(elbow[0], elbow[1], a + pose.lean + bend, self.forearm)
            k["elbow_" + name], k["hand_" + name] = elbow, hand
        return k

    def place(self, pose):
        """Skeleton moved onto the canvas: feet on the ground line."""
        k = self.skeleton(pose)
        lowest = max(k["foot_f"][1], k["foot_b"][1]) + self.foot_drop()
        ox = self.cx
        oy = self.h - lowest - pose.lift
        return {n: (x + ox, y + oy) for n, (x, y) in k.items()}

    def foot_drop(self):
        return self.leg_width / 2 + 0.5

    # -- drawing -----------------------------------------------------------
    def draw(self, pose, prop=None):
        c = Canvas(self.w, self.h)
        k = self.place(pose)
        self.draw_arm(c, k, "b", pose, behind=True)
        self.draw_leg(c, k, "b", pose, behind=True)
        self.draw_torso(c, k, pose)
        self.draw_leg(c, k, "f", pose, behind=False)
        self.draw_head(c, k, pose)
        if prop:
            self.draw_prop(c, k, pose, prop)
        self.draw_arm(c, k, "f", pose, behind=False)
        if prop:
            self.draw_prop_front(c, k, pose, prop)
        if pose.mark:
            self.draw_mark(c, k, pose.mark)
        return c

    def leg_colour(self, behind):
        return shade(self.trousers, 0.8) if behind else self.trousers

    def draw_leg(self, c, k, s, pose, behind):
        col = self.leg_colour(behind)
        c.limb([k["hip_" + s], k["knee_" + s], k["foot_" + s]], self.leg_width, col)
        fx, fy = k["foot_" + s]
        c.ellipse(fx + 2.0, fy + 1.0, self.leg_width * 0.75, self.leg_width * 0.45,
                  shade(self.shoes, 0.8) if behind else self.shoes)

    def draw_arm(self, c, k, s, pose, behind):
        col = shade(self.sleeve, 0.8) if behind else self.sleeve
        c.limb([k["shoulder"], k["elbow_" + s], k["hand_" + s]], self.arm_width, col)
        hx, hy = k["hand_" + s]
        c.circle(hx, hy, self.arm_width * 0.55, shade(self.skin, 0.9) if behind else self.skin)

    def draw_torso(self, c, k, pose):
        hx = (k["hip_f"][0] + k["hip_b"][0]) / 2
        hy = k["hip_f"][1]
        nx, ny = k["neck"]
        w = self.torso_w / 2
        c.poly([(nx - w * 0.85, ny + 1), (nx + w * 0.85, ny + 1), (hx + w, hy + 2), (hx - w, hy + 2)], self.shirt)

    def draw_head(self, c, k, pose):
        x, y = k["head"]
        c.circle(x, y, self.head_r, self.skin)
        self.draw_face(c, x, y, pose)

    def draw_face(self, c, x, y, pose):
        r = self.head_r
        look = pose.look
        ex = x + r * 0.45 * look
        ey = y - r * 0.05
        eyes = [ex] if abs(look) > 0.6 else [x - r * 0.35, x + r * 0.35]
        for e in eyes:
            if pose.blink:
                c.line([(e - 1.4, ey), (e + 1.4, ey)], OUTLINE, 1.0)
            else:
                c.ellipse(e, ey, 1.2, 1.6, OUTLINE, outline=None)
        if pose.brows == "angry":
            for e in eyes:
                c.line([(e - 2, ey - 3.4), (e + 2, ey - 2.2)], OUTLINE, 1.2)
        elif pose.brows == "up":
            for e in eyes:
                c.line([(e - 2, ey - 3.6), (e + 2, ey - 4.0)], OUTLINE, 1.0)
        mx = x + r * 0.35 * look
        my = y + r * 0.5
        if pose.mouth == "open":
            c.ellipse(mx, my, 1.8, 1.6, (120, 30, 30), outline=OUTLINE, ow=0.6)
        elif pose.mouth == "o":
            c.circle(mx, my, 1.2, (120, 30, 30), outline=OUTLINE, ow=0.5)
        elif pose.mouth == "smile":
            c.arc(mx, my - 1.5, 2.2, 1.8, 20, 160, OUTLINE, 0.9)
        elif pose.mouth == "frown":
            c.arc(mx, my + 1.2, 2.2, 1.5, 200, 340, OUTLINE, 0.9)
        else:
            c.line([(mx - 1.6, my), (mx + 1.4, my)], OUTLINE, 0.9)

    def draw_mark(self, c, k, mark):
        x, y = k["head"]
        mx = min(self.w - 5.0, x + self.head_r + 5)
        my = max(7.0, y - self.head_r)
        col = (230, 40, 40) if mark == "!" else (250, 210, 40)
        c.text(mx, my, mark, 11, col, stroke=1.2)

    def draw_prop(self, c, k, pose, prop):
        pass

    def draw_prop_front(self, c, k, pose, prop):
        pass


# -- props ---------------------------------------------------------------------

def hammer(c, hand, deg, size=1.0):
    """A hammer held at its handle's end, pointing along deg (0 = down)."""
    hx, hy = hand
    end = joint(hx, hy, deg + 180, 11 * size)
    c.limb([(hx, hy), end], 2.2 * size, (139, 90, 43))
    dx, dy = _dir(deg + 180)
    px, py = -dy, dx
    L, W = 6.0 * size, 3.5 * size
    ex, ey = end
    pts = [(ex + px * L - dx * W, ey + py * L - dy * W), (ex + px * L + dx * W, ey + py * L + dy * W),
           (ex - px * L + dx * W, ey - py * L + dy * W), (ex - px * L - dx * W, ey - py * L - dy * W)]
    c.poly(pts, (150, 156, 170))
    c.line([(ex + px * L * 0.2 - dx * W, ey + py * L * 0.2 - dy * W),
            (ex + px * L * 0.2 + dx * W, ey + py * L * 0.2 + dy * W)], (210, 214, 224), 1.0)


def book(c, cx, cy, open_=0.0, glow=0.0, size=1.0):
    """The spell book, closed (0) to open (1)."""
    if glow > 0:
        c.glow(cx, cy - 2, 12 * size * (0.6 + glow), (190, 110, 255, 255), strength=glow)
    w, h = 6.0 * size, 8.0 * size
    if open_ < 0.5:
        c.rect(cx - w, cy - h, cx + w, cy + h, (112, 48, 160), radius=1.2)
        c.star(cx, cy, 3.2 * size, 1.4 * size, (250, 210, 60), outline=None)
    else:
        c.poly([(cx, cy - h * 0.8), (cx - w * 1.6, cy - h), (cx - w * 1.6, cy + h * 0.7), (cx, cy + h * 0.9)],
               (250, 246, 230))
        c.poly([(cx, cy - h * 0.8), (cx + w * 1.6, cy - h), (cx + w * 1.6, cy + h * 0.7), (cx, cy + h * 0.9)],
               (250, 246, 230))
        for i in range(3):
            yy = cy - h * 0.4 + i * 3 * size
            c.line([(cx - w * 1.3, yy), (cx - w * 0.3, yy + 0.4)], (140, 120, 170), 0.7)
            c.line([(cx + w * 0.3, yy + 0.4), (cx + w * 1.3, yy)], (140, 120, 170), 0.7)
