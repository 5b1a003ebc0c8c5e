"""The hero, the four guard kinds, the bird and the grandfather.

Every frame faces right; the game mirrors a sprite whose speed is negative.
Feet touch the bottom edge, since sprites are anchored at their bottom-left
corner on the floor. Each kind has its own silhouette and colour:
hero small and blue with a red scarf, cook round and white with a tall hat,
butcher huge and dark red with a cleaver, maidservant slim in a purple bell
dress, scarecrow a green cross on a pole under a straw hat.
"""

import math

from ..draw import OUTLINE, Canvas, shade
from .figure import Figure, Pose, book, hammer, joint, walk_pose

TAU = 2 * math.pi


# -- the hero ------------------------------------------------------------------

class Hero(Figure):
    w, h = 64, 64
    cx = 32.0
    thigh, shin, leg_width = 8.5, 8.5, 6.0
    upper_arm, forearm, arm_width = 7.5, 7.0, 4.6
    torso_h, torso_w, head_r = 15.0, 17.0, 9.5
    skin = (244, 198, 160)
    shirt = (47, 127, 208)
    sleeve = (47, 127, 208)
    trousers = (43, 58, 103)
    shoes = (107, 62, 31)
    hair = (122, 74, 32)
    scarf = (214, 58, 47)

    def draw_torso(self, c, k, pose):
        super().draw_torso(c, k, pose)
        nx, ny = k["neck"]
        hx, hy = k["hip_f"]
        c.rect(hx - 9, hy - 2, hx + 9, hy + 1, (92, 60, 30), ow=0.6)  # belt
        tail = pose.extra.get("scarf", 0.0)
        c.limb([(nx - 1, ny + 1.5), (nx - 7 - tail, ny + 3 + tail * 0.3), (nx - 11 - tail * 1.5, ny + 1 - tail * 0.2)],
               3.0, self.scarf)
        c.ellipse(nx + 0.5, ny + 1.8, 6.5, 2.4, self.scarf)

    def draw_head(self, c, k, pose):
        x, y = k["head"]
        r = self.head_r
        if pose.extra.get("back"):
            c.circle(x, y, r, self.hair)
            c.line([(x - 4, y - 6), (x + 1, y - 2)], shade(self.hair, 0.7), 1)
            return
        c.circle(x, y, r, self.skin)
        look = pose.look
        # hair: a cap over the top and back of the head with a fringe
        c.d.chord(c._box(x - r - 0.8, y - r - 1.5, x + r + 0.8, y + r * 0.6), 180 + 0, 360, fill=OUTLINE)
        c.d.chord(c._box(x - r, y - r - 0.8, x + r, y + r * 0.45), 180, 360, fill=self.hair)
        bx = x - r * 0.55 * look
        c.ellipse(bx, y - 1, r * 0.5, r * 0.75, self.hair, outline=None)
        c.poly([(x + r * 0.2 * look, y - r * 0.9), (x + r * 0.95 * look, y - r * 0.2), (x + r * 0.3 * look, y - r * 0.35)],
               self.hair, outline=None)
        self.draw_face(c, x, y + 1, pose)
        c.circle(x + r * 0.8 * look, y + 2.5, 1.2, shade(self.skin, 0.88), outline=None)  # nose

    def draw_prop(self, c, k, pose, prop):
        if prop == "hammer":
            hammer(c, k["hand_f"], pose.extra.get("tool_deg", 180 + pose.arm_front + pose.elbow_front))
        elif prop == "book":
            hx, hy = k["hand_f"]
            book(c, hx + 2, hy - 2, open_=pose.extra.get("open", 0.0), glow=pose.extra.get("glow", 0.0), size=0.8)


HERO = Hero()


def _hero_frame(anim, i, first, last):
    n = last - first + 1
    t = (i - first) / n
    p = TAU * t
    h = HERO
    if anim in ("run", "hammerrun", "magicrun"):
        pose = walk_pose(t, stride=30, knee=45, swing=34, lean=6)
        pose.extra["scarf"] = 2 + 1.5 * math.sin(p * 2)
        prop = None
        if anim == "hammerrun":
            prop = "hammer"
            pose.arm_front, pose.elbow_front = -30 + 6 * math.sin(p), -60
            pose.extra["tool_deg"] = 200
        elif anim == "magicrun":
            prop = "book"
            pose.arm_front, pose.elbow_front = 40, 60
            pose.extra["glow"] = 0.35
        pose.mouth = "smile"
        return h.draw(pose, prop)
    if anim in ("wait", "hammerwait", "magicwait"):
        step = i - first
        pose = Pose(leg_front=4, leg_back=-4, knee_front=4, knee_back=4, arm_front=8, arm_back=-6,
                    elbow_front=10, elbow_back=12, lift=0)
        pose.lean = 0.8 * math.sin(p)
        pose.blink = step == 3
        if step in (4, 5):
            pose.look = 0.0
            pose.mouth = "o" if step == 5 else "line"
        else:
            pose.mouth = "smile"
        prop = None
        if anim == "hammerwait":
            prop = "hammer"
            pose.arm_front, pose.elbow_front = -10, -130
            pose.extra["tool_deg"] = 10 + 6 * math.sin(p)
        elif anim == "magicwait":
            prop = "book"
            pose.arm_front, pose.elbow_front = 30, 80
            pose.extra["glow"] = 0.3 + 0.25 * (0.5 + 0.5 * math.sin(p))
        return h.draw(pose, prop)
    if anim == "climb":
        # seen from behind, hands and feet alternating on the rungs
        s = math.sin(p)
        pose = Pose(leg_front=8, leg_back=-8, knee_front=30 + 30 * max(0, s), knee_back=30 + 30 * max(0, -s),
                    arm_front=170 + 15 * s, arm_back=-170 + 15 * s, elbow_front=-10, elbow_back=10,
                    lift=2 + 3 * abs(s))
        pose.extra["back"] = True
        c = Canvas(h.w, h.h)
        k = h.place(pose)
        h.draw_leg(c, k, "b", pose, True)
        h.draw_leg(c, k, "f", pose, True)
        h.draw_torso(c, k, pose)
        h.draw_head(c, k, pose)
        h.draw_arm(c, k, "b", pose, False)
        h.draw_arm(c, k, "f", pose, False)
        return c
    if anim == "beat":
        # the hammer swings from behind the head down in front
        step = i - first
        angles = [-150, -175, 150, 100, 60, 40]
        a = angles[min(step, len(angles) - 1)]
        pose = Pose(leg_front=18, leg_back=-14, knee_front=10, knee_back=10, arm_front=a, arm_back=-20,
                    elbow_front=0, elbow_back=20, lean=4 if step >= 3 else -4, mouth="open", brows="angry")
        pose.extra["tool_deg"] = a + 180
        c = h.draw(pose, "hammer")
        if step in (2, 3):
            c.arc(36, 34, 22, 22, 250, 360, (255, 255, 255, 200), 1.5)
        if step >= 4:
            c.star(54, 58, 5, 2, (255, 230, 80), outline=None)
        return c
    if anim == "control":
        step = i - first
        pose = Pose(leg_front=6, leg_back=-6, knee_front=4, knee_back=4, arm_front=60, arm_back=40,
                    elbow_front=30, elbow_back=40, brows="up", mouth="o")
        pose.extra["open"] = 1.0 if step >= 1 else 0.0
        pose.extra["glow"] = 0.3 + 0.14 * step
        c = h.draw(pose, "book")
        for j in range(step + 1):
            a = TAU * (j / 6 + t)
            c.star(44 + 10 * math.cos(a), 30 + 10 * math.sin(a), 2.6, 1.0, (240, 200, 255), outline=None)
        return c
    if anim == "controlmagic":
        # a burst of violet rings: the sprite is scaled up tenfold meanwhile
        step = i - first
        c = Canvas(h.w, h.h)
        cx, cy = 32, 36
        c.glow(cx, cy, 28, (190, 110, 255, 255), strength=1.0 - step / n * 0.7)
        for j in range(3):
            r = 6 + (step * 4 + j * 8) % 26
            c.arc(cx, cy, r, r, 0, 360, (220, 170, 255, int(230 * (1 - r / 34))), 1.4)
        for j in range(5):
            a = TAU * (j / 5 + t * 0.5)
            rr = 8 + step * 3
            c.star(cx + rr * math.cos(a), cy + rr * math.sin(a), 3, 1.2, (255, 240, 255), outline=None)
        return c
    if anim == "hide":
        step = i - first
        pose = Pose(crouch=0.8, arm_front=70, arm_back=60, elbow_front=60, elbow_back=60,
                    look=[1.0, 0.0, -1.0, 0.0][step % 4], mouth="line")
        pose.blink = step == 3
        return h.draw(pose)
    if anim == "died":
        # caught: a jump of fright, then he topples over backwards
        step = i - first
        if step < 2:
            pose = Pose(leg_front=10, leg_back=-10, arm_front=-160, arm_back=160, elbow_front=-10,
                        elbow_back=10, lift=3 + 3 * step, mouth="open", brows="up", mark="!")
            pose.extra["scarf"] = 4
            return h.draw(pose)
        pose = Pose(leg_front=12, leg_back=-6, knee_front=10, knee_back=10, arm_front=-120, arm_back=130,
                    elbow_front=10, elbow_back=-10, mouth="open", brows="up", blink=step >= 5)
        fig = h.draw(pose)
        ang = min(90.0, (step - 1) * 22.0)
        turned = fig.rotated(ang, 32, 63)
        c = Canvas(h.w, h.h)
        c.paste(turned, 24.0 * ang / 90.0, 0)
        if step >= 4:
            for j in range(3):
                a = TAU * (j / 3 + step * 0.13)
                c.star(18 + 9 * math.cos(a), 44 + 4 * math.sin(a), 3.2, 1.3, (255, 220, 60), ow=0.6)
        return c
    if anim == "trampolinee":
        step = i - first
        pose = Pose(crouch=0.5 if step in (0, n - 1) else 0.2, arm_front=-160, arm_back=160,
                    elbow_front=-10, elbow_back=10, mouth="smile", lift=2)
        fig = h.draw(pose)
        ang = -360.0 * step / n
        return fig.rotated(ang, 32, 40)
    raise KeyError(anim)


# -- guards --------------------------------------------------------------------

class Cook(Figure):
    w, h = 72, 88
    cx = 34.0
    thigh, shin, leg_width = 8.5, 8.0, 7.5
    upper_arm, forearm, arm_width = 9.0, 8.0, 6.5
    torso_h, torso_w, head_r = 22.0, 26.0, 11.0
    skin = (240, 178, 150)
    shirt = (246, 246, 240)
    sleeve = (246, 246, 240)
    trousers = (70, 70, 78)
    shoes = (40, 36, 36)

    def draw_torso(self, c, k, pose):
        hx, hy = k["hip_f"]
        nx, ny = k["neck"]
        cx, cy = (hx + nx) / 2 + 1.5, (hy + ny) / 2 + 1
        c.ellipse(cx, cy, 15, 14, self.shirt)                       # round belly
        for j in range(3):
            c.circle(cx + 6, cy - 6 + j * 5, 1.1, (190, 60, 50), outline=None)
        c.ellipse(nx + 1, ny + 2, 8, 3, (210, 50, 45))              # neckerchief
        c.poly([(nx + 2, ny + 3), (nx + 6, ny + 10), (nx + 8, ny + 4)], (210, 50, 45))

    def draw_head(self, c, k, pose):
        x, y = k["head"]
        r = self.head_r
        c.circle(x, y, r, self.skin)
        self.draw_face(c, x, y, pose)
        look = pose.look
        c.ellipse(x + r * 0.55 * look, y + 3.8, 4.5, 1.8, (60, 40, 30), outline=None)   # moustache
        c.circle(x + r * 0.95 * look, y + 1.5, 2.0, shade(self.skin, 0.9), ow=0.6)     # nose
        # the tall chef's hat
        c.rect(x - r * 0.85, y - r - 4, x + r * 0.85, y - r + 1.5, (250, 250, 250), radius=1)
        for dx, dy, rr in ((-5, -19, 6.5), (4, -20, 6.5), (0, -24, 6.5)):
            c.circle(x + dx, y + dy, rr, (252, 252, 252))
        c.rect(x - r * 0.85, y - r - 4, x + r * 0.85, y - r + 1.5, (250, 250, 250), outline=None)

    def draw_prop_front(self, c, k, pose, prop):
        if prop == "ladle":
            hx, hy = k["hand_f"]
            deg = pose.extra.get("tool_deg", 160)
            end = joint(hx, hy, deg, 12)
            c.limb([(hx, hy), end], 2.2, (160, 110, 60))
            c.ellipse(end[0], end[1], 3.6, 2.6, (170, 170, 180))


class Butcher(Figure):
    w, h = 104, 100
    cx = 50.0
    thigh, shin, leg_width = 11.0, 10.0, 10.0
    upper_arm, forearm, arm_width = 12.0, 11.0, 9.0
    torso_h, torso_w, head_r = 28.0, 40.0, 12.5
    skin = (222, 160, 118)
    shirt = (140, 42, 34)
    sleeve = (140, 42, 34)
    trousers = (58, 46, 40)
    shoes = (30, 26, 24)

    def draw_torso(self, c, k, pose):
        hx, hy = k["hip_f"]
        nx, ny = k["neck"]
        c.poly([(nx - 22, ny + 3), (nx + 20, ny + 3), (hx + 17, hy + 3), (hx - 17, hy + 3)], self.shirt)
        # the long apron with stains
        c.poly([(nx - 9, ny + 6), (nx + 13, ny + 6), (hx + 16, hy + 10), (hx - 8, hy + 10)], (222, 208, 180))
        c.circle(hx + 6, hy - 8, 2.6, (150, 50, 40), outline=None)
        c.circle(hx + 1, hy - 2, 1.6, (150, 50, 40), outline=None)
        c.line([(nx - 9, ny + 6), (nx - 2, ny - 2)], (190, 176, 150), 1.4)

    def draw_head(self, c, k, pose):
        x, y = k["head"]
        r = self.head_r
        c.circle(x, y, r, self.skin)
        c.ellipse(x + r * 0.3 * pose.look, y + r * 0.55, r * 0.7, r * 0.35, shade(self.skin, 0.7), outline=None)
        if pose.brows == "none":
            pose.brows = "angry"
        self.draw_face(c, x, y, pose)
        c.circle(x + r * 0.95 * pose.look, y + 1, 2.4, shade(self.skin, 0.85), ow=0.6)
        c.ellipse(x - r * 0.8 * pose.look, y, 2, 3, shade(self.skin, 0.85), ow=0.6)  # ear

    def draw_prop_front(self, c, k, pose, prop):
        if prop == "cleaver":
            hx, hy = k["hand_f"]
            deg = pose.extra.get("tool_deg", 180 + pose.arm_front + pose.elbow_front)
            end = joint(hx, hy, deg, 7)
            c.limb([(hx, hy), end], 3.0, (110, 70, 40))
            far = joint(end[0], end[1], deg, 14)
            side = joint(end[0], end[1], deg + 90, 9)
            side2 = joint(far[0], far[1], deg + 90, 10)
            c.poly([end, far, side2, side], (186, 194, 204))
            c.line([end, far], (230, 234, 240), 1.0)


class Maid(Figure):
    w, h = 60, 88
    cx = 28.0
    thigh, shin, leg_width = 9.0, 9.0, 4.5
    upper_arm, forearm, arm_width = 9.0, 8.0, 4.2
    torso_h, torso_w, head_r = 18.0, 14.0, 9.0
    skin = (246, 206, 176)
    shirt = (92, 58, 146)
    sleeve = (92, 58, 146)
    trousers = (246, 206, 176)
    shoes = (30, 26, 40)

    def draw_leg(self, c, k, s, pose, behind):
        # only the feet show under the dress
        fx, fy = k["foot_" + s]
        c.ellipse(fx + 2, fy + 0.5, 3.6, 2.4, self.shoes)

    def draw_torso(self, c, k, pose):
        hx, hy = k["hip_f"]
        nx, ny = k["neck"]
        sway = pose.extra.get("sway", 0.0)
        bottom = self.h - 5 - pose.lift
        c.poly([(hx - 6, hy - 4), (hx + 6, hy - 4), (hx + 15 + sway, bottom), (hx - 15 + sway, bottom)], self.shirt)
        c.poly([(nx - 7, ny + 1), (nx + 7, ny + 1), (hx + 6, hy - 2), (hx - 6, hy - 2)], self.shirt)
        c.poly([(hx + 1, hy - 10), (hx + 9, hy - 10), (hx + 12 + sway, bottom - 3), (hx + 1 + sway, bottom - 3)],
               (252, 252, 252))                                   # apron
        c.ellipse(nx + 1, ny + 2, 6, 2.5, (252, 252, 252))         # collar
        c.line([(hx - 14 + sway, bottom - 1), (hx + 14 + sway, bottom - 1)], (252, 252, 252), 1.6)

    def draw_arm(self, c, k, s, pose, behind):
        super().draw_arm(c, k, s, pose, behind)
        ex, ey = k["elbow_" + s]
        hx, hy = k["hand_" + s]
        c.circle(hx + (ex - hx) * 0.3, hy + (ey - hy) * 0.3, 2.4, (252, 252, 252), ow=0.5)

    def draw_head(self, c, k, pose):
        x, y = k["head"]
        r = self.head_r
        look = pose.look
        c.circle(x - r * 0.8 * look, y - 3, 4.5, (110, 60, 30))  # bun
        c.circle(x, y, r, self.skin)
        c.d.chord(c._box(x - r - 0.6, y - r - 0.8, x + r + 0.6, y + r * 0.3), 180, 360, fill=OUTLINE)
        c.d.chord(c._box(x - r, y - r, x + r, y + r * 0.2), 180, 360, fill=(110, 60, 30))
        self.draw_face(c, x, y + 1.2, pose)
        c.circle(x + r * 0.45 * look, y + 3.5, 1.0, (230, 120, 120), outline=None)
        for j in range(5):                                        # frilled cap
            c.circle(x - 7 + j * 3.5, y - r + 0.5, 2.3, (252, 252, 252), ow=0.5)

    def draw_prop_front(self, c, k, pose, prop):
        if prop == "cake":
            hx, hy = k["hand_f"]
            cake(c, hx + 1, hy - 5, 1.0)


def cake(c, x, y, size=1.0, rot=0.0):
    """A pink cake with cream and a cherry."""
    w, h = 7 * size, 5 * size
    c.rect(x - w, y - h * 0.2, x + w, y + h, (236, 140, 170), radius=1.5 * size)
    c.ellipse(x, y - h * 0.2, w, h * 0.45, (255, 246, 240))
    c.circle(x + 1, y - h * 0.9, 1.6 * size, (210, 30, 50))


class Scarecrow(Figure):
    w, h = 80, 100
    cx = 40.0
    head_r = 11.0
    skin = (200, 168, 120)
    shirt = (79, 138, 58)

    def draw(self, pose, prop=None):
        c = Canvas(self.w, self.h)
        hop = pose.lift
        tilt = pose.lean
        base_x = self.cx
        ground = self.h - 1 - hop
        top = ground - 70
        ang = math.radians(tilt)

        def at(dy):  # a point along the pole, dy above the ground
            return base_x + math.sin(ang) * dy, ground - math.cos(ang) * dy

        c.limb([at(0), at(62)], 4.0, (139, 90, 43))                       # pole
        c.ellipse(*at(1), 5, 2, (120, 80, 40))
        ax, ay = at(50)
        arm = pose.extra.get("arms", 0.0)
        left = (ax - 30, ay + arm)
        right = (ax + 30, ay - arm)
        c.limb([left, right], 3.5, (139, 90, 43))                          # crossbar
        sx, sy = at(38)
        c.poly([(ax - 26, ay - 4 + arm * 0.8), (ax + 26, ay - 4 - arm * 0.8), (ax + 14, sy + 6), (ax - 14, sy + 6)],
               self.shirt)
        c.rect(ax - 10, ay + 2, ax - 3, ay + 9, (201, 163, 74), ow=0.6)    # patches
        c.rect(ax + 5, ay - 2, ax + 11, ay + 4, (180, 70, 60), ow=0.6)
        for px, py in (left, right):                                        # straw hands
            for j in range(4):
                a = math.radians(-40 + j * 27 + (180 if px < ax else 0))
                c.line([(px, py), (px + 6 * math.cos(a) * (1 if px > ax else -1), py + 6 * math.sin(a))],
                       (232, 197, 71), 1.5)
        hx, hy = at(62 + self.head_r)
        c.circle(hx, hy, self.head_r, self.skin)                           # sack head
        look = pose.look
        for e in ([hx + 4 * look] if abs(look) > 0.6 else [hx - 4, hx + 4]):
            c.circle(e, hy - 1, 1.8, OUTLINE, outline=None)
        mx = hx + 2 * look
        for j in range(5):
            c.line([(mx - 5 + j * 2.5, hy + 4), (mx - 5 + j * 2.5, hy + 6)], OUTLINE, 0.7)
        c.line([(mx - 5.5, hy + 5), (mx + 5.5, hy + 5)], OUTLINE, 0.8)
        if pose.brows == "angry":
            c.line([(hx + 1, hy - 5), (hx + 7, hy - 3.5)], OUTLINE, 1.2)
        # wide straw hat
        c.ellipse(hx, hy - self.head_r + 3, 17, 4, (217, 180, 74))
        c.d.chord(c._box(hx - 9, hy - self.head_r - 10, hx + 9, hy - self.head_r + 6), 180, 360, fill=OUTLINE)
        c.d.chord(c._box(hx - 8, hy - self.head_r - 9, hx + 8, hy - self.head_r + 5), 180, 360,
                  fill=(217, 180, 74))
        c.line([(hx - 8, hy - self.head_r + 0.5), (hx + 8, hy - self.head_r + 0.5)], (170, 60, 50), 1.6)
        if pose.mark:
            col = (230, 40, 40) if pose.mark == "!" else (250, 210, 40)
            c.text(min(self.w - 6.0, hx + 20), max(8.0, hy - 16), pose.mark, 12, col, stroke=1.2)
        return c


COOK, BUTCHER, MAID, SCARECROW = Cook(), Butcher(), Maid(), Scarecrow()
GUARDS = {"cook": (COOK, "ladle"), "butcher": (BUTCHER, "cleaver"), "maidservant": (MAID, None)}


def _flip(fig, step, n):
    """A turn on the spot: squeezed to the side and out the other way."""
    fx = [1.0, 0.45, -0.45, -1.0][min(3, int(step * 4 / n))] if n != 4 else [1.0, 0.45, -0.45, -1.0][step]
    return fig.scaled_x(fx, fig.w / 2)


def _guard_pose(kind, anim, step, n):
    t = step / n
    p = TAU * t
    if anim == "walk":
        return walk_pose(t, stride=22, knee=30, swing=24)
    if anim == "run":
        pose = walk_pose(t, stride=34, knee=50, swing=45, lean=10)
        pose.brows, pose.mouth = "angry", "open"
        return pose
    if anim == "patrol":
        pose = walk_pose(t, stride=8, knee=10, swing=6)
        pose.look, pose.arm_front, pose.arm_back = 0.7, -25, -30
        pose.elbow_front = pose.elbow_back = 60
        return pose
    if anim == "peep":
        pose = Pose(leg_front=6, leg_back=-6, knee_front=4, knee_back=4, arm_front=150, elbow_front=50,
                    arm_back=10, elbow_back=20, mouth="line")
        pose.look = [1.0, 0.0, -1.0, -1.0, 0.0, 1.0][step % 6]
        return pose
    if anim == "miss":
        pose = Pose(leg_front=6, leg_back=-6, knee_front=4, knee_back=4, arm_front=175, elbow_front=40,
                    arm_back=10, elbow_back=15, brows="up", mouth="frown", mark="?")
        pose.look = [1.0, 0.0, -1.0, 0.0, 1.0, 1.0][step % 6]
        pose.lean = 3 * math.sin(p)
        return pose
    if anim == "find":
        pose = Pose(leg_front=14, leg_back=-12, knee_front=10, knee_back=10, arm_front=-150, arm_back=150,
                    elbow_front=-20, elbow_back=20, brows="up", mouth="open", mark="!", lift=[0, 4, 6, 2][step % 4])
        return pose
    if anim == "wait":
        pose = Pose(leg_front=4, leg_back=-4, knee_front=4, knee_back=4, arm_front=-40, arm_back=-40,
                    elbow_front=100, elbow_back=100, mouth="smile")
        pose.leg_front = 4 + 10 * max(0.0, math.sin(p * 2))   # tapping foot
        pose.blink = step == 2
        return pose
    if anim == "spit":
        # wind up behind, throw forward; the cake leaves the hand at the fourth frame
        arms = [-120, -150, -160, 30, 70, 60]
        pose = Pose(leg_front=12, leg_back=-10, knee_front=8, knee_back=8, arm_front=arms[step % 6],
                    elbow_front=-20, arm_back=20, elbow_back=20, mouth="open", brows="angry",
                    lean=-6 if step < 3 else 8)
        pose.extra["sway"] = -2 if step < 3 else 2
        return pose
    if anim == "hide":
        pose = Pose(crouch=0.7, arm_front=60, arm_back=50, elbow_front=60, elbow_back=60, mouth="line")
        pose.look = [1.0, 0.0, -1.0, 0.0][step % 4]
        return pose
    if anim == "zhao":
        pose = Pose(leg_front=16, leg_back=-16, knee_front=6, knee_back=6, arm_front=-140 - 10 * (step % 2),
                    arm_back=140 + 10 * (step % 2), elbow_front=-40, elbow_back=40, mouth="open", brows="angry",
                    lift=1 if step % 2 else 0)
        return pose
    raise KeyError(anim)


def _guard_frame(kind, anim, i, first, last):
    n = last - first + 1
    step = i - first
    if kind == "scarecrow":
        return _scarecrow_frame(anim, step, n)
    fig, prop = GUARDS[kind]
    if anim == "flip":
        base = fig.draw(Pose(leg_front=4, leg_back=-4, knee_front=4, knee_back=4, arm_front=10, arm_back=-10,
                             elbow_front=15, elbow_back=15), prop)
        return _flip(base, step, n)
    pose = _guard_pose(kind, "zhao" if anim == "butcherzhao" else anim, step, n)
    if kind == "maidservant":
        pose.extra.setdefault("sway", 2 * math.sin(TAU * step / n) if anim == "walk" else 0.0)
        if anim == "spit" and step < 3:
            prop = "cake"
    if kind == "butcher" and anim in ("run", "butcherzhao"):
        pose.extra["tool_deg"] = 200
    c = fig.draw(pose, prop)
    if anim == "butcherzhao":
        hx, hy = fig.place(pose)["head"]
        for j in range(3):
            a = math.radians(-50 + j * 25)
            r0, r1 = 16 + step % 2 * 2, 24 + step % 2 * 2
            c.line([(hx + r0 * math.cos(a), hy + r0 * math.sin(a)), (hx + r1 * math.cos(a), hy + r1 * math.sin(a))],
                   (240, 60, 40), 2.0)
    if anim == "run":
        # dust puffs behind the feet
        c.circle(6 + 3 * (step % 2), fig.h - 5, 2.5 + step % 3, (220, 220, 210, 170), outline=None)
    return c


def _scarecrow_frame(anim, step, n):
    s = SCARECROW
    t = step / n
    p = TAU * t
    if anim in ("walk", "patrol", "run"):
        hop = {"walk": 5.0, "patrol": 2.0, "run": 9.0}[anim]
        pose = Pose(lift=hop * abs(math.sin(p)), lean={"walk": 4, "patrol": 1, "run": 10}[anim] * math.cos(p))
        pose.extra["arms"] = 3 * math.sin(p)
        if anim == "run":
            pose.brows = "angry"
            pose.lean += 6
        if anim == "patrol":
            pose.look = 0.6
        return s.draw(pose)
    if anim == "peep":
        pose = Pose(look=[1.0, 0.0, -1.0, -1.0, 0.0, 1.0][step % 6])
        return s.draw(pose)
    if anim == "miss":
        pose = Pose(look=[1.0, 0.0, -1.0, 0.0, 1.0, 1.0][step % 6], mark="?", lean=4 * math.sin(p))
        pose.extra["arms"] = 4 * math.sin(p)
        return s.draw(pose)
    if anim == "find":
        pose = Pose(mark="!", lift=[0, 5, 8, 3][step % 4], brows="angry")
        pose.extra["arms"] = -6
        return s.draw(pose)
    if anim == "flip":
        return _flip(s.draw(Pose()), step, n)
    if anim in ("transmit", "back"):
        # spins down into a violet whirl (transmit) or rises out of one (back)
        k = step / (n - 1) if anim == "transmit" else 1 - step / (n - 1)
        c = Canvas(s.w, s.h)
        whirl = Canvas(s.w, s.h)
        rx = 14 + 18 * k
        whirl.glow(s.w / 2, s.h - 8, rx + 8, (130, 60, 200, 255), strength=0.4 + 0.6 * k)
        for j in range(3):
            rr = rx * (1 - j * 0.28)
            whirl.arc(s.w / 2, s.h - 8, rr, rr * 0.3, (step * 40 + j * 90) % 360, (step * 40 + j * 90 + 250) % 360,
                      (200, 150, 255, 230), 1.6)
        c.img.alpha_composite(whirl.img)
        if k < 0.99:
            fig = s.draw(Pose(lean=0))
            fig = fig.scaled_x(math.cos(k * math.pi * 2.5) or 0.1, s.w / 2)
            fig = fig.tinted((120, 60, 200), 0.6 * k).faded(1 - k)
            c.img.alpha_composite(fig.img)
        return c
    raise KeyError(anim)


# -- bird and grandfather -------------------------------------------------------

def _bird(step, n, flying):
    c = Canvas(32, 24)
    t = step / n
    p = TAU * t
    body = (70, 130, 200)
    if flying:
        y = 12 + 2 * math.sin(p)
        wing = -9 * math.cos(p)
        c.poly([(14, y), (8, y + wing), (20, y)], shade(body, 0.8))
        c.ellipse(16, y + 1, 8, 5, body)
        c.circle(24, y - 2, 4, body)
        c.poly([(27, y - 2.5), (31, y - 1), (27, y)], (250, 180, 40), ow=0.5)
        c.poly([(8, y), (2, y - 3), (3, y + 3)], shade(body, 0.7))
        c.poly([(15, y), (12, y + wing * 1.1), (22, y)], shade(body, 1.2))
        c.circle(25, y - 3, 0.9, OUTLINE, outline=None)
    else:
        peck = [0, 3, 5, 1][step % 4]
        c.line([(14, 19), (13, 23)], (220, 140, 40), 1.2)
        c.line([(18, 19), (19, 23)], (220, 140, 40), 1.2)
        c.ellipse(16, 15, 8, 5.5, body)
        c.poly([(9, 14), (2, 11), (3, 17)], shade(body, 0.7))
        c.circle(23, 10 + peck, 4, body)
        c.poly([(26, 9.5 + peck), (30.5, 11 + peck), (26, 12 + peck)], (250, 180, 40), ow=0.5)
        c.circle(24, 9 + peck, 0.9, OUTLINE, outline=None)
        c.ellipse(15, 14, 5, 3, shade(body, 1.2), outline=None)
    return c


def grandpa(w=72, h=96, scale=1.0):
    c = Canvas(w, h)
    s = scale
    cx = w / 2
    g = h - 1
    c.poly([(cx - 14 * s, g - 46 * s), (cx + 12 * s, g - 46 * s), (cx + 20 * s, g - 2), (cx - 20 * s, g - 2)],
           (130, 90, 60))                                   # robe
    c.rect(cx - 16 * s, g - 4 * s, cx + 18 * s, g, (60, 40, 30), radius=2)
    c.limb([(cx + 22 * s, g), (cx + 22 * s, g - 50 * s)], 2.5 * s, (150, 100, 50))  # cane
    c.limb([(cx + 8 * s, g - 40 * s), (cx + 22 * s, g - 42 * s)], 5 * s, (130, 90, 60))
    c.circle(cx + 22 * s, g - 42 * s, 2.8 * s, (240, 200, 170))
    c.circle(cx, g - 58 * s, 12 * s, (240, 200, 170))       # head
    c.poly([(cx - 9 * s, g - 54 * s), (cx + 11 * s, g - 54 * s), (cx + 3 * s, g - 28 * s)], (245, 245, 245))  # beard
    c.ellipse(cx - 6 * s, g - 66 * s, 6 * s, 4 * s, (235, 235, 235), outline=None)
    c.circle(cx + 5 * s, g - 61 * s, 1.3 * s, OUTLINE, outline=None)
    c.circle(cx - 2 * s, g - 61 * s, 1.3 * s, OUTLINE, outline=None)
    c.line([(cx - 5 * s, g - 64.5 * s), (cx - 0 * s, g - 64 * s)], (235, 235, 235), 1.6 * s)
    c.line([(cx + 3 * s, g - 64 * s), (cx + 8 * s, g - 64.5 * s)], (235, 235, 235), 1.6 * s)
    return c


# -- the painter entry points -----------------------------------------------------

def paint_hero(args, size, index, first, last):
    c = _hero_frame(args["anim"], index, first, last)
    return c


def paint_guard(args, size, index, first, last):
    return _guard_frame(args["kind"], args["anim"], index, first, last)


def paint_bird(args, size, index, first, last):
    return _bird(index - first, last - first + 1, args.get("anim") == "fly")


def paint_grandpa(args, size, index, first, last):
    return grandpa(size[0], size[1], args.get("scale", 1.0))


def paint_cakebomb(args, size, index, first, last):
    c = Canvas(*size)
    n = last - first + 1
    inner = Canvas(*size)
    cake(inner, size[0] / 2, size[1] / 2 + 1, 1.3)
    return inner.rotated(-360.0 * (index - first) / n, size[0] / 2, size[1] / 2) if n > 1 else inner


PAINTERS = {
    "hero": paint_hero,
    "guard": paint_guard,
    "bird": paint_bird,
    "grandpa": paint_grandpa,
    "cakebomb": paint_cakebomb,
}
