<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>zelmo dravik: cutting plan</title>
<style>
body { font-family: sans-serif; font-size: 10pt; }
table { border-collapse: collapse; }
td { padding: 2px 4px; vertical-align: top; }
</style>
</head>
<body>
