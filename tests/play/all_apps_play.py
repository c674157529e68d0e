#!/usr/bin/env python3
"""Every sample opened through the real host: all_apps_play.py start | launcher.

start: each sample on fresh data shows its first screen after loading, and the host ends well.
launcher: the launcher opens each other sample from its box; an arcade game's leave popup returns to the launcher,
whose boxes show again. A menu, guide or puzzle has no way back, so the launcher starts again on the same data for
the next box.

ctest gives HOST_LAUNCHER and APPS; SHOTS, when set, keeps a screenshot of each first screen there."""
import os
import sys
import tempfile
import time

from play_host import Failed, Host, shows, texts

# Each sample's first screen: its class, and a picture or label of its own that shows once the screen has come in
# (a menu's class is the launcher's too, and a title's panel comes in after its game).
FIRST_SCREENS = {
    "launcher": ("LayerMenu", "box_guide"),
    "guide": ("LayerMenu", "Hats and boats"),
    "quiz": ("LayerMenu", "By the sea"),
    "origami": ("LayerMenu", "card_world_garden"),
    "flow": ("LayerMenu", "card_pack1"),
    "doors": ("LayerGameDoors", "menuitem1"),
    "splitrun": ("LayerGameSplitRun", "title_twin_boats"),
    "bird": ("LayerGameJumpyBird", "title_puffin_hop"),
    "ball": ("LayerGameBouncyBall", "title_bounce_ball"),
    "soccer": ("QVNBiteSoccerScene", "title_chomp_cup"),
    "rockets": ("LayerPlay", "title_sky_guard"),
    "copter": ("LayerGameCopter", "title_copter"),
    "bridges": ("LayerGame4Bridges", "title_bridges"),
    "milk": ("LayerGameMilkFactory", "title_milk"),
}
ARCADE = ("splitrun", "bird", "ball", "soccer", "rockets", "copter", "bridges", "milk")


def first_screen(host, app, seconds, shots, shot):
    """Waits for APP's first screen, checks it and takes its picture."""
    screen, node = FIRST_SCREENS[app]
    host.expect(screen, node, seconds=seconds)
    # Found is not yet seen: the node may still be fading or sliding in.
    tree = host.settle(node, 10)
    if not tree or tree["screen"] != screen:
        tree = tree or host.tree()
        raise Failed(f"{app} did not show its first screen: {tree['screen']} with {texts(tree)}")
    host.shot(shots, shot)


def case_start(work, shots):
    for app in FIRST_SCREENS:
        started = time.monotonic()
        host = Host(app, work)
        try:
            first_screen(host, app, 30, shots, f"all_apps_{app}")
            host.close()
        finally:
            host.kill()
        print(f"{app}: first screen in {time.monotonic() - started:.1f} s")


# The launcher's boxes, one for each other sample.
BOXED = [app for app in FIRST_SCREENS if app != "launcher"]
BOXES = [f"box_{app}" for app in BOXED]


def launcher_menu(host):
    """The launcher's menu, once each box has come in."""
    host.expect("LayerMenu", BOXES[0], seconds=30)
    if not host.until(lambda tree: tree["screen"] == "LayerMenu" and all(shows(tree, b, opaque=True) for b in BOXES),
                      10):
        tree = host.tree()
        raise Failed(f"the launcher's boxes do not all show: {tree['screen']} with {texts(tree)}")


def case_launcher(work, shots):
    data = os.path.join(work, "data")
    host = Host("launcher", work, data)
    try:
        launcher_menu(host)
        # A first arrival's daily reward, answered before the boxes take taps.
        host.expect("Daily Rewards!", seconds=8)
        host.send("wait 0.5", "tap buttonOK")
        if not host.until(lambda tree: not shows(tree, "Daily Rewards!"), 5):
            raise Failed("the daily reward did not close")
        for app in BOXED:
            started = time.monotonic()
            host.send(f"tap box_{app}")
            first_screen(host, app, 40, shots, f"all_apps_from_launcher_{app}")
            if app in ARCADE:
                # The back key at the title asks to leave; OK returns to the launcher.
                host.send("back")
                host.expect("Close Application", seconds=5)
                host.send("wait 0.3", "tap buttonOK")
                launcher_menu(host)
            else:
                host.close()
                host = Host("launcher", work, data)
                launcher_menu(host)
            print(f"{app}: opened from its box and back in {time.monotonic() - started:.1f} s")
        host.close()
    finally:
        host.kill()


def main():
    case = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        shots = os.environ.get("SHOTS") or os.path.join(work, "shots")
        os.makedirs(shots, exist_ok=True)
        try:
            {"start": case_start, "launcher": case_launcher}[case](work, shots)
        except Failed as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            sys.exit(1)


if __name__ == "__main__":
    main()
