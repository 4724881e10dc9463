<%@ Language=VBScript %>
<html>
<head><title>Records</title></head>
<frameset cols="280,*">
  <frame name="DataSearch" src="DataSearch.asp">
  <frame name="DataEntry" src="DataIntro.asp">
</frameset>
</html>
