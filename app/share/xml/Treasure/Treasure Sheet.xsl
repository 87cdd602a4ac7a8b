<?xml version="1.0" encoding="UTF-8"?>
<!-- A treasure hoard as a printed page: coins, one row per item, notes. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
	<xsl:output method="html" encoding="UTF-8" indent="no"/>

	<xsl:template match="/">
		<html>
			<head>
				<meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
				<title>Treasure</title>
			</head>
			<body style="font-family: sans-serif; font-size: 10pt;">
				<xsl:for-each select="treasure">
					<h1>Treasure</h1>
					<p><b>Coins: </b>
						<xsl:for-each select="currency/*"><xsl:if test="position() &gt; 1">, </xsl:if><xsl:value-of select="."/><xsl:text> </xsl:text><xsl:value-of select="local-name()"/></xsl:for-each>
						<xsl:if test="not(currency)">none</xsl:if>
					</p>
					<table width="100%" border="1" cellspacing="0" cellpadding="2">
						<tr><th align="left">Item</th><th align="left">Type</th><th align="left">Value</th><th align="left">Weight</th></tr>
						<xsl:for-each select="items/item">
							<tr>
								<td><b><xsl:value-of select="name"/></b></td>
								<td><xsl:value-of select="type"/></td>
								<td><xsl:for-each select="cost"><xsl:value-of select="@value"/><xsl:text> </xsl:text><xsl:value-of select="@name"/></xsl:for-each></td>
								<td><xsl:value-of select="weight"/></td>
							</tr>
						</xsl:for-each>
					</table>
					<xsl:if test="total-value"><p><b>Total value: </b><xsl:value-of select="total-value"/></p></xsl:if>
					<xsl:if test="string(notes) != ''"><p><b>Notes: </b><xsl:value-of select="notes"/></p></xsl:if>
				</xsl:for-each>
			</body>
		</html>
	</xsl:template>
</xsl:stylesheet>
