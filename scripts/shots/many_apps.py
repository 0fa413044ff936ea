#!/usr/bin/env python3
"""many_apps.py N: prints a box file of N numbered apps (icons from the
package images, alternating), on the shots box's clock, for the scripts that
look at the application grid's page dots."""
import json
import os
import sys

count = int(sys.argv[1])
resources = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")
apps = [{"pkgName": "com.example.app%d" % i, "className": "Main", "label": "App %d" % i,
         "iconPath": os.path.normpath(os.path.join(resources, "main_icon_live.png" if i % 2 else "main_icon_vod.png"))}
        for i in range(count)]
json.dump({"clock": "2015-03-31T01:59:00Z", "channel": "shots", "locale": "zh-CN", "timeZone": "Asia/Shanghai",
           "launcherVersionCode": 1, "apps": apps}, sys.stdout, indent=1)
