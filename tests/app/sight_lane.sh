#!/usr/bin/env bash
# Writes a small lane for the sight checks to $1: the player stands on a pad that hands over weapon
# $2 of the arsenal and looks down a sand lane at a paper bullseye $3 metres away, at eye height;
# with touch controls on, they all show in play.
set -euo pipefail
out=$1 weapon=$2 distance=$3
cat >"$out" <<JSON
{ "name": "SightLane", "objects": [
  { "template": "shell/controllers", "name": "Controllers" },
  { "name": "Physics", "components": [ { "type": "CollisionMatrix", "ignore": [[8, 9], [9, 9], [8, 10], [9, 10]] } ] },
  { "template": "ui/string_data_base", "name": "StringDataBase" },
  { "template": "ui/console", "name": "Console" },
  { "template": "weapons/hud", "name": "WeaponHUD" },
  { "name": "StartPlay", "components": [ { "type": "GameMode", "modeReceiver": 2, "gameModeTo": 1 } ] },
  { "name": "Touch", "components": [ { "type": "EnableAndroidGUI", "axisGUI": [-1], "buttonsGUI": [-1] } ] },
  { "name": "Environment", "components": [ { "type": "Environment" } ] },
  { "name": "Sun", "rotation": [50, -30, 0], "components": [ { "type": "Light", "intensity": 1.1 } ] },
  { "name": "Ground", "position": [0, -0.1, 90], "components": [
      { "type": "MeshRenderer", "mesh": "box", "material": "sand", "size": [40, 0.2, 220], "uvScale": [8, 40] },
      { "type": "BoxCollider", "size": [40, 0.2, 220] } ] },
  { "name": "Backstop", "position": [0, 4, 205], "components": [
      { "type": "MeshRenderer", "mesh": "box", "material": "earth", "size": [46, 8, 6], "uvScale": [10, 2] },
      { "type": "BoxCollider", "size": [46, 8, 6] } ] },
  { "template": "targets/paper_bullseye", "name": "Target", "position": [0, 0.4, $distance] },
  { "name": "Pad", "position": [0, 1, 0], "components": [
      { "type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1] },
      { "type": "WeaponObj", "modeReceiver": 8, "wepIndex": $weapon } ] },
  { "template": "player/player", "name": "Player", "position": [0, 1.0, 0],
    "overrides": [
      { "path": "Camera", "components": [ { "type": "Camera", "fieldOfView": 60 } ] },
      { "path": "Camera/WeaponSlot", "components": [ { "type": "WeaponSlot" } ] } ] }
] }
JSON
