</body>
</html>
