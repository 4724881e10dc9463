<html><head>
<SCRIPT LANGUAGE="JavaScript">
// Each submit check returns 1 when its field is refused; the record is sent only when none refused it.
function checkRequired(field) {
    if (field.value.replace(/\s+/g, "") == "") { alert("A value is required here."); field.focus(); return 1; }
    return 0;
}
function checkNumeric(field) {
    if (field.value != "" && isNaN(Number(field.value))) { alert("Please enter a number."); field.focus(); return 1; }
    return 0;
}
function checkDate(field) {
    if (field.value != "" && isNaN(Date.parse(field.value))) { alert("Please enter a date."); field.focus(); return 1; }
    return 0;
}
function checkEmail(field) {
    if (field.value != "" && !/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(field.value)) { alert("Please enter an e-mail address."); field.focus(); return 1; }
    return 0;
}
function SaveRecord() {
    var i = 0;
[CALL_FUNCTIONS]
    if (i == 0) parent.DataEntry.document.Main.submit();
}
</SCRIPT>
</head><body>
<input type="button" value="Save" onclick="SaveRecord()">
</body></html>
